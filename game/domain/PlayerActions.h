#pragma once
// What each player action does to the save data, as one batch of the save store: everything it
// writes lands in one commit or not at all, and the balance listeners hear of it once, after the
// commit. Presenters call these and show the outcome; the rules live here.
//
// Every gain goes through the store's saturating additions, so no reward can wrap a balance.
#include <cstdint>
#include <optional>
#include <string>

#include "game/domain/ShopParam.h"

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Domain {

enum class ActionOutcome {
    /// Written and committed.
    Done,
    /// Nothing to do: the product is owned, the item already in use, the day's bonus paid.
    Unchanged,
    /// The balance does not reach the price.
    NotEnough,
    /// Today's allowance of this reward is used up.
    LimitReached,
    /// The catalogue entry cannot be acted on (a payload that is no number, a negative amount).
    Invalid,
    /// The save store refused the writes (it has logged why); nothing of the action landed.
    NotSaved,
};

/// Buys `product`: one more jellyfish of a species (its birth time, owned and shown counts), or a
/// track, background or diamond pack into the purchase list. Diamond prices are paid; heart prices
/// need only be reached, and a heart-priced entry grants its numeric payload as money. A
/// non-species product already in the list is Unchanged.
ActionOutcome Purchase(SaveDataManager& save, const Data::ShopParam& product);

/// Puts the owned track `trackName` in use.
ActionOutcome SelectTrack(SaveDataManager& save, const std::string& trackName);
/// Puts background `index` (1-based) in use.
ActionOutcome SelectBackground(SaveDataManager& save, std::int32_t index);
/// Puts species `index` (1, 2, 3) in the tank; Unchanged when it is already there.
ActionOutcome SelectSpecies(SaveDataManager& save, std::int32_t index);

/// Closes the daily bonus dialog: pays `amount` (0 when nothing is earned) and starts the day for
/// the daily counters, together. Unchanged, paying nothing, when today has already begun: a bonus
/// is paid once a day however often the dialog is offered.
ActionOutcome CollectDailyBonus(SaveDataManager& save, std::int32_t amount);

/// Pays a treasure box's reward.
ActionOutcome PayTreasureBox(SaveDataManager& save, std::int32_t amount);
/// Pays a video point bonus and counts it against today's allowance.
ActionOutcome PayVideoBonus(SaveDataManager& save);

/// The entry's payload read as a whole number (a pack's grant, a background's index); empty when
/// it is no number (a species' template, a track's name).
std::optional<std::int32_t> PayloadNumber(const Data::ShopParam& product);

/// A name for log lines and test messages ("Done", "NotEnough"...).
const char* ToString(ActionOutcome outcome);

}  // namespace Aquarium::Domain
