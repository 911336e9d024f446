/*
 * Copies figures from the save data and the creature into the header's texts. Every trigger,
 * whether the timer, a creature value, the satiety points, money or feed, ends in the same
 * UpdateView, which rewrites all the figures rather than just the one that changed. The species
 * name has its own path, OnCreatureChanged, run once in Start and then on each store event.
 */
#include "game/presentation/HeaderMenuPresenter.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/domain/Creature.h"
#include "game/domain/Satiety.h"
#include "game/domain/ShopModel.h"
#include "game/framework/Localize.h"
#include "game/presentation/HeaderMenuView.h"
#include "game/presentation/StoreView.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Presentation {

void HeaderMenuPresenter::Inject(engine::Container& container) {
    _creature = container.TryResolve<Domain::Creature>();
    _storeView = container.TryResolve<StoreView>();
    _shopModel = container.TryResolve<Data::ShopModel>();
    // A save manager set in the scene is kept; the shared instance only fills an empty reference.
    if (!_saveDataManager) _saveDataManager = SaveDataManager::Instance();
}

void HeaderMenuPresenter::Awake() {
    _headerMenuView = GetComponent<HeaderMenuView>();
    // The view is required, unlike the injected references, which may stay empty and are tested
    // where they are used.
    if (!_headerMenuView) throw std::runtime_error("headerMenuView の取得に失敗");
}

void HeaderMenuPresenter::Start() {
    _elapsedTime = 0.0f;
    // Fills the header before any subscription exists, so the first figures do not depend on an
    // event arriving.
    UpdateView();
    // The scene's placeholder name would stand until the next species change in the store.
    OnCreatureChanged();
    if (Domain::Creature* creature = _creature.Get()) {
        Own(creature->EatFeedNum.Subscribe([this](const std::int32_t& n) { UpdateViewByEatFeedNum(n); }));
        Own(creature->CleanWaterTime.Subscribe([this](const engine::DateTime&) { UpdateViewByCleanWaterTime(); }));
        if (Domain::Satiety* satiety = creature->GetSatietyComponent())
            Own(satiety->SubscribePoint([this](const std::int32_t&) { UpdateView(); }));
    }
    if (StoreView* store = _storeView.Get())
        Own(store->OnCreatureChanged().Subscribe([this](auto&) { OnCreatureChanged(); }));
    if (SaveDataManager* save = _saveDataManager.Get()) {
        Own(save->MoneyUpdated.Add([this] { OnMoneyUpdated(); }));
        Own(save->FeedUpdated.Add([this] { OnFeedUpdated(); }));
    }
}

void HeaderMenuPresenter::Update() {
    _elapsedTime += engine::Time::DeltaTime();
    if (UpdateIntervalTime <= _elapsedTime) {
        // Starting again from 0 drops the overshoot, so a long frame causes one refresh, not
        // several. With 0.3 s frames the refresh comes at 1.2 s, and the next one 1.2 s later.
        _elapsedTime = 0.0f;
        UpdateView();
    }
}

void HeaderMenuPresenter::UpdateViewByEatFeedNum(std::int32_t) { UpdateView(); }
void HeaderMenuPresenter::UpdateViewByCleanWaterTime() { UpdateView(); }

void HeaderMenuPresenter::UpdateView() {
    HeaderMenuView* view = _headerMenuView.Get();
    SaveDataManager* save = _saveDataManager.Get();
    if (!view || !save) return;
    if (Domain::Creature* creature = _creature.Get()) {
        // A clock set back makes the figures impossible (day 0 or below, water above 100 %): the
        // header shows the nearest possible ones until the clock is right again.
        std::ostringstream days;
        // An elapsed value of -2 is shown as 1, while 3.5 stays 3.5, since the stream keeps the
        // fraction.
        days << std::max(1.0f, creature->GetElapseDays());
        view->SetDaysText(days.str());
        // A reading of 130 is shown as 100% and one of -5 as 0%; only the text is limited, not the
        // creature's value.
        if (view->WaterQualityText())
            view->WaterQualityText()->SetText(
                std::to_string(std::clamp(creature->GetWaterQualityPercentage(), 0, 100)) + "%");
    }
    // The satiety widget shows the heart points from the save, not a value read from the creature.
    if (view->SatietyText()) view->SatietyText()->SetText(std::to_string(save->GetHeartPoint()));
    if (view->MoneyText()) view->MoneyText()->SetText(std::to_string(save->GetMoney()));
    std::int32_t productId = save->LoadCurrentCreatureProductId();
    view->SetNumberText(std::to_string(save->GetJellyfishNum(productId)));
    // An id of 0 or below is logged and type 1 is stored as the current one. This comes last, so
    // the count written above still belongs to the id read before.
    if (productId <= 0) {
        engine::Log::Error("UpdateView productId=" + std::to_string(productId));
        save->SaveCurrentCreatureType(1);
    }
}

void HeaderMenuPresenter::OnCreatureChanged() {
    HeaderMenuView* view = _headerMenuView.Get();
    SaveDataManager* save = _saveDataManager.Get();
    if (!view || !save || !_shopModel || !view->NameText()) return;
    // The catalogue's name is a text key: shown in the player's language like the store's rows
    // (the raw key would put English into a Japanese header).
    if (auto product = _shopModel->GetProduct(save->LoadCurrentCreatureProductId())) {
        // A missing localizer and an empty translation both give an empty string here, and the
        // line below then falls back to the catalogue's own text so the name is not blanked.
        std::string name = localize ? localize->GetText(product->name) : std::string();
        view->NameText()->SetText(name.empty() ? product->name : name);
    }
}

}  // namespace Aquarium::Presentation
