/*
 * Registers the component itself, so its consumers share one catalogue.
 */
#include "game/domain/ShopData.h"

namespace Aquarium::Data {

void ShopData::InstallBindings(engine::Container& container) { container.BindInstance<ShopData>(this); }

}  // namespace Aquarium::Data
