/*
 * Drives a state machine whose states are registered under numbers, and checks which callbacks run
 * and in what order. States write their calls to a log, which is compared with the expected
 * sequence alongside the current and previous numbers, both -1 at the start. A state has to be
 * added before it can be changed to, and updates go to the current state only.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/util/BaseState.h"
#include "game/util/InitState.h"
#include "game/util/StateMachine.h"

using Aquarium::Framework::BaseState;
using Aquarium::Framework::StateMachine;

namespace {

// Records every call as "enter1", "update1", "leave1"; an optional hook runs inside OnUpdate.
class RecordingState final : public BaseState {
public:
    RecordingState(int number, std::vector<std::string>& log) : _number(number), _log(log) {}
    void OnEnter() override { _log.push_back("enter" + std::to_string(_number)); }
    void OnUpdate() override {
        // Logged before the hook runs, so a state change made by the hook shows up after the
        // update entry.
        _log.push_back("update" + std::to_string(_number));
        if (onUpdate) onUpdate();
    }
    void OnLeave() override { _log.push_back("leave" + std::to_string(_number)); }

    std::function<void()> onUpdate;

private:
    int _number;
    std::vector<std::string>& _log;
};

// The log comes first because the states keep a reference to it and it must outlive them. The
// states vector shares ownership with the machine and keeps the concrete type, so a test can set
// onUpdate.
struct Fixture {
    std::vector<std::string> log;
    StateMachine machine;
    std::vector<std::shared_ptr<RecordingState>> states;

    Fixture() {
        for (int n = 0; n < 3; ++n) {
            states.push_back(std::make_shared<RecordingState>(n, log));
            machine.Add(n, states.back());
        }
    }
};

}  // namespace

TEST(StateMachine, ChangeAndUpdateSequences) {
    // Steps: a number changes to that state, 'u' updates, '!' marks a change that must throw.
    struct Case {
        std::string name;
        std::vector<std::string> steps;
        std::vector<std::string> expectedLog;
        int current;
        int before;
    };
    // A rejected change leaves the log, the current and the previous number untouched, so the
    // target must be looked up before the old state is left. Changing to the current state is a
    // full change: after "2", "2" it has left and entered again, and the previous number is 2 as
    // well.
    const std::vector<Case> cases = {
        {"new machine", {"u"}, {}, -1, -1},
        {"first change enters only", {"1"}, {"enter1"}, 1, -1},
        {"change leaves then enters", {"1", "2"}, {"enter1", "leave1", "enter2"}, 2, 1},
        {"re-entering the current state", {"2", "2"}, {"enter2", "leave2", "enter2"}, 2, 2},
        {"update drives the current state only", {"1", "u", "u"}, {"enter1", "update1", "update1"}, 1, -1},
        {"unknown number before any state", {"9!", "u"}, {}, -1, -1},
        {"unknown number keeps the current state",
         {"0", "1", "7!", "u"},
         {"enter0", "leave0", "enter1", "update1"},
         1,
         0},
        {"negative number is unknown too", {"0", "-1!"}, {"enter0"}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps log entries and the current state from leaking into the
        // next one.
        Fixture f;
        for (const std::string& step : c.steps) {
            if (step == "u") {
                f.machine.Update();
            } else if (step.back() == '!') {
                // std::stoi stops at the mark, so "7!" gives 7 and "-1!" gives -1.
                EXPECT_THROW(f.machine.ChangeState(std::stoi(step)), std::out_of_range);
            } else {
                f.machine.ChangeState(std::stoi(step));
            }
        }
        EXPECT_EQ(f.log, c.expectedLog);
        EXPECT_EQ(f.machine.GetCurrentState(), c.current);
        EXPECT_EQ(f.machine.BeforeState(), c.before);
    }
}

TEST(StateMachine, ErrorNamesTheUnregisteredNumber) {
    Fixture f;
    try {
        f.machine.ChangeState(42);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        // Only the number is searched for, so the rest of the message may change freely.
        EXPECT_NE(std::string(error.what()).find("42"), std::string::npos) << error.what();
    }
}

TEST(StateMachine, StateMaySwitchTheMachineFromItsOwnUpdate) {
    Fixture f;
    // The change takes effect inside the running Update: state 0 is left and state 1 entered
    // before it returns. State 1 gets no update in that same pass, only in the next one.
    f.states[0]->onUpdate = [&] { f.machine.ChangeState(1); };
    f.machine.ChangeState(0);
    f.machine.Update();
    EXPECT_EQ(f.log, (std::vector<std::string>{"enter0", "update0", "leave0", "enter1"}));
    EXPECT_EQ(f.machine.GetCurrentState(), 1);
    EXPECT_EQ(f.machine.BeforeState(), 0);
    f.machine.Update();
    EXPECT_EQ(f.log.back(), "update1");
}

TEST(StateMachine, AddRejectsDuplicatesAndNullKeepingTheFirstState) {
    Fixture f;
    std::vector<std::string> otherLog;
    EXPECT_THROW(f.machine.Add(1, std::make_shared<RecordingState>(99, otherLog)), std::invalid_argument);
    EXPECT_THROW(f.machine.Add(5, nullptr), std::invalid_argument);
    EXPECT_THROW(f.machine.ChangeState(5), std::out_of_range);  // the null was not registered
    // Number 1 must still lead to the fixture's state: its log gets the entry and the rejected
    // duplicate's log stays empty.
    f.machine.ChangeState(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"enter1"}));
    EXPECT_TRUE(otherLog.empty());
}

TEST(StateMachine, MachineKeepsItsStatesAlive) {
    StateMachine machine;
    std::vector<std::string> log;
    machine.Add(0, std::make_shared<Aquarium::Framework::InitState>());
    {
        // Once this block ends, the machine holds the only reference. Had it not taken shared
        // ownership, the later change to 1 would reach a destroyed object.
        auto temporary = std::make_shared<RecordingState>(1, log);
        machine.Add(1, temporary);
    }
    machine.ChangeState(0);
    machine.Update();
    machine.ChangeState(1);
    machine.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"enter1", "update1"}));
}
