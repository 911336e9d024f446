// One headless frame of the engine: an empty scene, and a scene of 100 objects with one
// component each (Update + LateUpdate + FixedUpdate at the default step).
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

class Drifter : public engine::Component {
protected:
    void Update() override {
        auto& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.01f, 0.0f, 0.0f) * engine::Time::DeltaTime());
    }
};

void BM_EmptySceneFrame(benchmark::State& state) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Empty");
    for (auto _ : state) rt.Step(1.0f / 60);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_SceneOf100ObjectsFrame(benchmark::State& state) {
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Hundred");
    for (int i = 0; i < 100; ++i) scene.CreateGameObject("Drifter")->AddComponent<Drifter>();
    rt.Step(1.0f / 60);  // Starts
    for (auto _ : state) rt.Step(1.0f / 60);
}
BENCHMARK(BM_SceneOf100ObjectsFrame);

}  // namespace
