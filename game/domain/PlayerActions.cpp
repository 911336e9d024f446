/*
 * Carries out purchases, selections and rewards as transactions on the save store. Each action
 * opens a batch, checks its conditions against the stored values, makes its writes and commits.
 * Every refusal returns before the action's first write, so there is nothing to undo. The result
 * tells the caller whether the change landed or why it did not.
 */
#include "game/domain/PlayerActions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "game/domain/DailyBonus.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Domain {
namespace {

ActionOutcome Committed(SaveDataManager::Batch& batch) {
    return batch.Commit() ? ActionOutcome::Done : ActionOutcome::NotSaved;
}

// For faulty catalogue entries only: these are logged as errors, while an ordinary shortage of
// balance returns NotEnough without a log line.
ActionOutcome Refused(const Data::ShopParam& product, const std::string& why) {
    engine::Log::Error("product " + std::to_string(product.productId) + " cannot be bought: " + why);
    return ActionOutcome::Invalid;
}

}  // namespace

ActionOutcome Purchase(SaveDataManager& save, const Data::ShopParam& product) {
    // A negative price would pass the balance checks below, since even an empty balance is above
    // it.
    if (product.price < 0) return Refused(product, "its price is negative");
    // Hearts only have to be reached; a heart-priced entry grants its payload as money (a pack's
    // amount). Payloads that are no number (a template, a track) grant nothing.
    std::optional<std::int32_t> grant;
    if (product.currencyType == CurrencyType::Heart) {
        grant = PayloadNumber(product);
        if (grant && *grant < 0) return Refused(product, "it grants a negative amount");
    }

    auto batch = save.BeginBatch("the purchase of product " + std::to_string(product.productId));
    // Jellyfish skip this check because the same species can be bought repeatedly.
    if (product.categoryId != Category::Jellyfish) {
        const std::vector<std::int32_t> owned = save.LoadPurchaseProduct();
        if (std::find(owned.begin(), owned.end(), product.productId) != owned.end()) return ActionOutcome::Unchanged;
    }
    switch (product.currencyType) {
        case CurrencyType::Heart:
            if (save.GetHeartPoint() < product.price) return ActionOutcome::NotEnough;
            break;
        case CurrencyType::Diamond:
            // A balance equal to the price is enough: 100 against a price of 100 goes through and
            // leaves 0.
            if (save.GetMoney() < product.price) return ActionOutcome::NotEnough;
            save.UseMoney(product.price);
            break;
        default:
            return Refused(product, "unknown currency");
    }
    if (grant) save.SaveAddMoney(*grant);
    // Jellyfish are numbered by how many of the species there are: the new one is the next.
    if (product.categoryId == Category::Jellyfish) save.SaveJellyfishAge(save.GetJellyfishNum(product.productId) + 1);
    // Must follow the birth time above, which is numbered from the count before this purchase.
    // With 3 owned the newcomer is number 4; recording the purchase first would make it 5.
    save.SavePurchaseProduct(product.productId, product.categoryId);
    return Committed(batch);
}

// Stores the name as given; whether the track is owned has to be settled by the caller.
ActionOutcome SelectTrack(SaveDataManager& save, const std::string& trackName) {
    auto batch = save.BeginBatch("the choice of track " + trackName);
    save.SaveCurrentBGM(trackName);
    return Committed(batch);
}

ActionOutcome SelectBackground(SaveDataManager& save, std::int32_t index) {
    auto batch = save.BeginBatch("the choice of background " + std::to_string(index));
    save.SaveBackgroundIndex(index);
    return Committed(batch);
}

ActionOutcome SelectSpecies(SaveDataManager& save, std::int32_t index) {
    if (index < 1 || index > 3) return ActionOutcome::Invalid;
    auto batch = save.BeginBatch("the choice of species " + std::to_string(index));
    // Read inside the batch, and choosing the current species again ends without a write or
    // commit.
    if (save.LoadCurrentCreatureType() == index) return ActionOutcome::Unchanged;
    save.SaveCurrentCreatureType(index);
    return Committed(batch);
}

ActionOutcome CollectDailyBonus(SaveDataManager& save, std::int32_t amount) {
    if (amount < 0) return ActionOutcome::Invalid;
    auto batch = save.BeginBatch("the daily bonus");
    // Checked in the same batch as the payment: an offer left open across a restart, or a second
    // press, finds the day begun and pays nothing more.
    if (!DailyBonus::IsNewDay(save)) return ActionOutcome::Unchanged;
    // An amount of 0 skips the payment but still starts the day, so the dialog's offer is used up
    // either way.
    if (amount > 0) save.SaveAddMoney(amount);
    DailyBonus::StartDay(save);
    return Committed(batch);
}

// Counts nothing, unlike PayVideoBonus: each call pays again, so the caller has to limit how often
// it happens.
ActionOutcome PayTreasureBox(SaveDataManager& save, std::int32_t amount) {
    if (amount < 0) return ActionOutcome::Invalid;
    auto batch = save.BeginBatch("a treasure box reward");
    save.SaveAddMoney(amount);
    return Committed(batch);
}

ActionOutcome PayVideoBonus(SaveDataManager& save) {
    auto batch = save.BeginBatch("a video point bonus");
    const std::int32_t times = save.LoadWatchPointAddedVideoTimes();
    // The last allowed bonus is paid when the stored count is one below the limit. That payment
    // raises it to the limit, and further calls are refused until DailyBonus::StartDay zeroes the
    // counter.
    if (times >= GameConstants::WatchPointAddedVideoTimesPerDay) return ActionOutcome::LimitReached;
    save.SaveWatchPointAddedVideoTimes(times + 1);
    save.SaveAddMoney(GameConstants::RewardVideoAdditionalMoney);
    return Committed(batch);
}

std::optional<std::int32_t> PayloadNumber(const Data::ShopParam& product) {
    const std::string& text = product.prefabFileName;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12a" yields nothing, as do empty text, a leading space
    // or plus sign, and a number too large for 32 bits. "-5" does parse, which is why Purchase
    // tests the sign itself.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const char* ToString(ActionOutcome outcome) {
    switch (outcome) {
        case ActionOutcome::Done:
            return "Done";
        case ActionOutcome::Unchanged:
            return "Unchanged";
        case ActionOutcome::NotEnough:
            return "NotEnough";
        case ActionOutcome::LimitReached:
            return "LimitReached";
        case ActionOutcome::Invalid:
            return "Invalid";
        case ActionOutcome::NotSaved:
            return "NotSaved";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

}  // namespace Aquarium::Domain
