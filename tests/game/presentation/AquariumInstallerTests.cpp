// The game scene's installer: the shared plain objects, one container-made instance each.
#include <gtest/gtest.h>

#include "game/domain/JellyfishScaleCalculator.h"
#include "game/domain/PointOverUIChecker.h"
#include "game/domain/ShopData.h"
#include "game/domain/ShopModel.h"
#include "game/presentation/AquariumInstaller.h"
#include "tests/game/domain/DomainFixture.h"

using Aquarium::Data::ShopModel;
using Aquarium::Domain::JellyfishScaleCalculator;
using Aquarium::Domain::PointOverUIChecker;
using Aquarium::Presentation::AquariumInstaller;

namespace {

class AquariumInstallerTest : public DomainTest::DomainFixture {};

}  // namespace

TEST_F(AquariumInstallerTest, BindsOneSharedContainerMadeInstanceOfEachSharedObject) {
    engine::GameObject* go = scene->CreateGameObject("Installers");
    auto* shop = go->AddComponent<Aquarium::Data::ShopData>();
    Aquarium::Data::ShopParam jelly;
    // Product 1 is the whole catalogue. That product 1 is found and product 2 is not shows that
    // the model was built from this data.
    jelly.productId = 1;
    jelly.categoryId = Aquarium::Category::Jellyfish;
    shop->SetData({jelly});
    auto* installer = go->AddComponent<AquariumInstaller>();

    // Built over the project container, as a scene's own container is. Both installers write into
    // this one, and the last check makes sure nothing reached the parent.
    engine::Container container(&rt.ProjectContainer());
    // No binding beforehand, so the model resolved below must come from the two installers.
    EXPECT_FALSE(container.HasBinding<ShopModel>());
    shop->InstallBindings(container);
    installer->InstallBindings(container);

    ShopModel& model = container.Resolve<ShopModel>();
    // Compares addresses, not contents: a container that made a new object for each Resolve would
    // give equal-looking models at different addresses. The checker and the calculator are tested
    // the same way.
    EXPECT_EQ(&container.Resolve<ShopModel>(), &model);
    EXPECT_TRUE(model.GetProduct(1).has_value()) << "made with the scene's catalogue";
    EXPECT_FALSE(model.GetProduct(2).has_value());

    PointOverUIChecker& checker = container.Resolve<PointOverUIChecker>();
    EXPECT_EQ(&container.Resolve<PointOverUIChecker>(), &checker);

    JellyfishScaleCalculator& calculator = container.Resolve<JellyfishScaleCalculator>();
    EXPECT_EQ(&container.Resolve<JellyfishScaleCalculator>(), &calculator);
    EXPECT_NEAR(calculator.GetCurrentScale(1), 0.32f, 1e-5f) << "reads the birthday of jellyfish 1 from the save store";

    // The binding belongs to the container it was installed in, not to the project.
    EXPECT_FALSE(rt.ProjectContainer().HasBinding<ShopModel>());
}
