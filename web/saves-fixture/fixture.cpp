// A stand-in for the game in the browser tests of the saves: the engine's own SaveFile in the
// browser's file system, written the way the game writes (each tap one commit, each purchase one
// transaction of several writes), with the page's save keeper (web/app/saves.js) linked in.
//
// Its records always satisfy hearts == taps - Price * owned.size() and bought == owned.size();
// a purchase half kept, or a file caught mid-transaction, breaks that. Each start checks the file
// the way the game does (SaveFile's checks) and the invariant, and reports in window.fixture.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/SaveFile.h"

namespace {

constexpr std::int32_t Price = 5;
std::optional<engine::SaveFile> save;
std::unique_ptr<engine::SaveFile::Transaction> purchase;  // held over a frame, as a batch may be
long frameCount = 0;

EM_JS(void, report_start, (int ok, const char* error, int taps, int hearts, int owned, int bought), {
    window.fixture = {
        start : {ok : !!ok, error : UTF8ToString(error), taps : taps, hearts : hearts, owned : owned, bought : bought},
        taps : taps,
        purchases : owned
    };
});
EM_JS(void, report_progress, (int taps, int purchases), {
    window.fixture.taps = taps;
    window.fixture.purchases = purchases;
});
// ?taps=0 holds the automatic play: the test taps by itself (window.fixtureTap).
EM_JS(int, auto_play, (), { return new URLSearchParams(location.search).get('taps') != '0'; });

int Taps() { return save->GetInt("taps", 0); }

void Tap() {
    auto t = save->BeginTransaction("a tap");
    save->SetInt("taps", Taps() + 1);
    save->SetInt("hearts", save->GetInt("hearts", 0) + 1);
    t.Commit();
}

void Frame() {
    ++frameCount;
    if (purchase) {
        // The second half of a purchase, a frame after the first.
        std::vector<std::int32_t> owned = save->GetIntList("owned", {});
        owned.push_back(static_cast<std::int32_t>(owned.size()) + 1);
        save->SetIntList("owned", owned);
        save->SetInt("bought", static_cast<std::int32_t>(owned.size()));
        purchase->Commit();
        purchase.reset();
        report_progress(Taps(), static_cast<int>(owned.size()));
        return;
    }
    if (!auto_play()) return;
    Tap();
    Tap();
    if (frameCount % 5 == 0 && save->GetInt("hearts", 0) >= Price) {
        purchase = save->BeginHeldTransaction("a purchase");
        save->SetInt("hearts", save->GetInt("hearts") - Price);
    }
    report_progress(Taps(), static_cast<int>(save->GetIntList("owned", {}).size()));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void fixture_tap() {
    Tap();
    report_progress(Taps(), static_cast<int>(save->GetIntList("owned", {}).size()));
}

int main() {
    try {
        save.emplace("/home/web_user/.local/share/ondelle/save.db");
        const int taps = Taps();
        const int hearts = save->GetInt("hearts", 0);
        const auto owned = save->GetIntList("owned", {});
        const int bought = save->GetInt("bought", 0);
        const bool whole =
            hearts == taps - Price * static_cast<int>(owned.size()) && bought == static_cast<int>(owned.size());
        report_start(whole, whole ? "" : "the records disagree", taps, hearts, static_cast<int>(owned.size()), bought);
    } catch (const std::exception& e) {
        report_start(0, e.what(), -1, -1, -1, -1);
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
