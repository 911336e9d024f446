// Screen <-> world conversion, agreement between that math and what the GPU draws, and which
// camera is the main one.
#include "tests/engine/render/RenderFixture.h"

using namespace RenderTesting;

namespace {

struct CameraTest : RenderTest {};

// The tolerance is absolute and applies to each axis separately, not to the distance between the
// points. EXPECT_NEAR does not stop the test, so one failure still reports the other axes.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

TEST_F(CameraTest, ScreenToWorldAndBackRoundTripsAtADepth) {
    // The centre checks below use (270, 480), half of this size, so the numbers must change
    // together.
    engine::Screen::SetSize(540, 960);
    for (bool ortho : {false, true}) {
        auto* cam = MakeCamera({1, 2, -7});
        // Turning about all three axes keeps a wrong sign or swapped axis from cancelling out.
        cam->GetTransform().SetRotation(engine::Mathf::Euler({10, 20, 5}));
        cam->SetFieldOfView(50);
        cam->SetOrthographic(ortho);
        const std::string mode = ortho ? "ortho " : "perspective ";
        for (glm::vec3 screen : {glm::vec3(10, 20, 3), glm::vec3(270, 480, 10), glm::vec3(530, 900, 0.5f)}) {
            glm::vec3 world = cam->ScreenToWorldPoint(screen);
            ExpectNear(cam->WorldToScreenPoint(world), screen, 1e-2f, mode + "round trip");
            // The depth is the distance along the view direction.
            EXPECT_NEAR(glm::dot(world - cam->GetTransform().Position(), cam->GetTransform().Forward()), screen.z,
                        1e-3f);
        }
        // The screen centre at depth 10 lies 10 units straight ahead.
        ExpectNear(cam->ScreenToWorldPoint({270, 480, 10}),
                   cam->GetTransform().Position() + cam->GetTransform().Forward() * 10.0f, 1e-3f, mode + "centre");
        engine::Ray ray = cam->ScreenPointToRay(glm::vec2(270, 480));
        ExpectNear(ray.direction, cam->GetTransform().Forward(), 1e-4f, mode + "centre ray");
        // A corner ray tests what the centre ray cannot: in perspective it differs in direction,
        // in orthographic mode in origin. Either way, a point 5 units along it must project back
        // to pixel (0, 0).
        engine::Ray corner = cam->ScreenPointToRay(glm::vec2(0, 0));
        glm::vec3 onRay = corner.GetPoint(5.0f);
        glm::vec3 s = cam->WorldToScreenPoint(onRay);
        EXPECT_NEAR(s.x, 0.0f, 1e-2f) << mode;
        EXPECT_NEAR(s.y, 0.0f, 1e-2f) << mode;
        engine::Object::DestroyImmediate(&cam->GetGameObject());
    }
}

TEST_F(CameraTest, AnObjectPlacedAtAScreenPointIsDrawnUnderThatPixel) {
    auto* cam = MakeCamera({0.5f, 1.0f, -3});
    cam->GetTransform().SetRotation(engine::Mathf::Euler({15, -10, 0}));
    // Bottom-left origin: a point low on the screen and left of centre.
    const glm::vec2 target(20, 30);
    MakeUnlit("marker", engine::MeshFactory::Sphere(0.15f), {1, 1, 1, 1}, cam->ScreenToWorldPoint({target, 8}));
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 30), {255, 255, 255})) << Pixel(20, 30);
    // A flipped x or y axis would put the marker at one of these two mirrored places, so both must
    // stay black.
    EXPECT_TRUE(Near(Pixel(Width - 20, 30), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(20, Height - 30), {0, 0, 0}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraElseTheFirstCamera) {
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    // Created before the tagged camera, so creation order alone would pick this one.
    auto* first = engine::GameObject::Create("first")->AddComponent<engine::Camera>();
    auto* tagged = MakeCamera();
    EXPECT_EQ(engine::Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), first);
    // Enabled again first, so that the inactive object alone is what rules the camera out.
    tagged->SetEnabled(true);
    tagged->GetGameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), first);
    // Only the tagged camera on its inactive object remains, and it must not serve as the
    // fallback.
    engine::Object::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}
