#pragma once
// A component that writes every lifecycle hook it receives into a shared journal as "<name>.<hook>",
// so a test can compare the exact order of calls across components and frames.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace TestSupport {

/// The shared journal of hook calls.
using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    /// Records into `journal` under `label`; `order` is the execution order.
    Recorder(std::shared_ptr<Journal> journal, std::string label, int order = 0)
        : _journal(std::move(journal)), _label(std::move(label)) {
        SetExecutionOrder(order);
    }

    /// Runs inside Update, after the call is recorded (to change the world mid-walk).
    std::function<void(Recorder&)> onUpdate;
    /// Runs inside Awake, after the call is recorded.
    std::function<void(Recorder&)> onAwake;

protected:
    void Inject(engine::Container&) override { Note("Inject"); }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

public:
    [[nodiscard]] const std::string& Label() const { return _label; }

private:
    void Note(const char* hook) { _journal->push_back(_label + "." + hook); }

    std::shared_ptr<Journal> _journal;
    std::string _label;
};

/// How many entries of the journal equal `entry`.
inline long CountOf(const Journal& journal, const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

/// The entries of the journal that start with `prefix` (e.g. one component's calls, "a.").
inline Journal Only(const Journal& journal, const std::string& prefix) {
    Journal out;
    for (auto& e : journal)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace TestSupport
