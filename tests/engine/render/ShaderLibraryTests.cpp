// Programs registered by their owners and compiled in one place: pieces included by name, the
// uniforms a program declares, compiling on first use and once per context, failures said once,
// queued programs compiled a few at a time, and frames compiling only what they draw until a warmer
// queues the rest for the frames after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/ProgramWarmer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderSources.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Takes shader programs from text to compiled handles in three settings. Plain tests look at
// include expansion and the uniform list, which need no drawing; the fixture tests compile small
// probe programs in libraries of their own and watch handles, live device objects and log lines;
// the last test runs a renderer on its own platform and counts what its frames compile. The order
// is the same throughout: pieces and programs are registered, then looked up or compiled on
// demand, or queued with Warm and worked off by CompilePending.
constexpr const char* ProbeVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";
// Like the vertex source it has no #version line, though layout(location) needs one, so that line
// has to be added when the program is compiled.
constexpr const char* ProbeFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Counts log lines, not occurrences: a line that holds the text twice counts once.
int CountContaining(const TestSupport::LogCapture& logs, const std::string& part) {
    return static_cast<int>(std::count_if(logs.Lines().begin(), logs.Lines().end(),
                                          [&](const auto& l) { return l.text.find(part) != std::string::npos; }));
}

}  // namespace

TEST(ShaderLibraryTest, PiecesAreIncludedByNameAndEveryUniformOfBothStagesIsListed) {
    ShaderLibrary library;
    library.AddPiece("inner", "uniform highp float uInner;  // with a precision\n");
    // The array size must not end up in the listed name: uLights[4] is reported as uLights.
    library.AddPiece("outer", "uniform vec3 uLights[4];\n#include \"inner\"\nfloat Outer() { return uInner; }");
    // "inner" reaches the vertex stage through "outer" and the fragment stage directly, with odd
    // spacing, yet uInner is to be listed once.
    library.Register({"probe", "#include \"outer\"\nuniform mat4 uViewProj;\nvoid main() {}\n",
                      "  #include  \"inner\"\n// uniform vec4 uCommented;\nuniform vec4 uColor;\nvoid main() {}\n"});
    const ShaderProgramInfo* info = library.Find("probe");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->error, "");
    // Names come in the order of the expanded text, vertex stage first: uLights, then uInner from
    // the nested piece, then uViewProj, and uColor from the fragment stage.
    EXPECT_EQ(info->uniforms, (std::vector<std::string>{"uLights", "uInner", "uViewProj", "uColor"}));
    EXPECT_FALSE(info->Uses("uCommented"));

    std::string error;
    // A piece takes the place of its include line and ends in a single newline: "outer" has none
    // at its end, yet b starts on a new line, while "inner" brings its own and leaves no blank
    // line.
    EXPECT_EQ(library.Expand("a\n#include \"outer\"\nb\n", error),
              "a\nuniform vec3 uLights[4];\nuniform highp float uInner;  // with a precision\n"
              "float Outer() { return uInner; }\nb\n");
    EXPECT_EQ(error, "");

    // A piece that is not there, and one that includes itself, are errors of the program.
    library.AddPiece("loop", "#include \"loop\"\n");
    // Registering a bad program does not fail by itself; the error is kept in the program's info,
    // where Find shows it.
    library.Register({"missing", "#include \"nowhere\"\n", ProbeFragment});
    library.Register({"looping", ProbeVertex, "#include \"loop\"\n"});
    EXPECT_NE(library.Find("missing")->error.find("nowhere"), std::string::npos) << library.Find("missing")->error;
    EXPECT_NE(library.Find("looping")->error.find("includes itself"), std::string::npos);
    // On an error Expand returns nothing at all, not the part expanded so far, and fills in the
    // error text.
    EXPECT_EQ(library.Expand("#include \"nowhere\"\n", error), "");
    EXPECT_NE(error.find("nowhere"), std::string::npos);
}

TEST(ShaderLibraryTest, TheEngineProgramsAreWholeAndTheMeshOnesShareTheFogPiece) {
    // The shared library, used without registering anything here, so the engine's own programs
    // must already be in it.
    const ShaderLibrary& library = ShaderLibrary::Get();
    namespace S = ShaderSources;
    for (const char* name : {S::Lit, S::Unlit, S::Sky, S::Particle, S::Bright, S::Blur, S::Composite, S::Ui}) {
        const ShaderProgramInfo* info = library.Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->error, "") << name;
    }
    for (const char* name : {S::Lit, S::Unlit}) {
        EXPECT_TRUE(library.Find(name)->Uses("uFog")) << name;
        EXPECT_TRUE(library.Find(name)->Uses("uModel")) << name;
    }
    // The lit program alone of these two takes ambient light, so Uses has to tell them apart.
    EXPECT_TRUE(library.Find(S::Lit)->Uses("uAmbient"));
    EXPECT_FALSE(library.Find(S::Unlit)->Uses("uAmbient"));
}

// A suite name of its own, because gtest does not allow TEST and TEST_F in one suite.
class ShaderLibraryGlTest : public RenderTesting::RenderTest {};

TEST_F(ShaderLibraryGlTest, AProgramIsCompiledOnFirstUseOncePerVariantAndReleasedWithTheLibrary) {
    RenderDevice& device = RenderDevice::Current();
    // Other objects may already be alive on the device, so the counts below are measured from
    // here.
    const int before = device.LiveObjects();
    {
        ShaderLibrary library;
        library.Register({"probe", ProbeVertex, ProbeFragment});
        EXPECT_EQ(library.Compiled(), 0u) << "registering compiles nothing";
        const ProgramHandle plain = library.Program("probe");
        ASSERT_FALSE(plain.Empty());
        EXPECT_TRUE(library.IsCompiled("probe"));
        EXPECT_EQ(library.Program("probe"), plain) << "compiled once";
        // The defines are part of what identifies a compiled program, so the same name with other
        // defines gives a second handle beside the first.
        const ProgramHandle variant = library.Program("probe", "#define VARIANT\n");
        ASSERT_FALSE(variant.Empty());
        EXPECT_NE(variant, plain);
        EXPECT_EQ(library.Compiled(), 2u);
        // A compiled program leaves one live object, so two variants make two; shader stages left
        // undeleted would show up here.
        EXPECT_EQ(device.LiveObjects(), before + 2);

        // Registering it again drops what was compiled from the old sources.
        library.Register({"probe", ProbeVertex, ProbeFragment});
        // Both the plain form and the variant are released, which brings the count back to its
        // start; handles taken earlier must not be used after this.
        EXPECT_FALSE(library.IsCompiled("probe"));
        EXPECT_EQ(device.LiveObjects(), before);
        EXPECT_FALSE(library.Program("probe").Empty());
        EXPECT_EQ(device.LiveObjects(), before + 1);
    }
    EXPECT_EQ(device.LiveObjects(), before) << "the library's programs go with it";
}

TEST_F(ShaderLibraryGlTest, AProgramThatDoesNotCompileOrIsNotThereIsSaidOnceAndNotTriedAgain) {
    ShaderLibrary library;
    library.Register({"broken", ProbeVertex, "void main() { this is not a shader }\n"});
    library.Register({"unpieced", "#include \"nowhere\"\n", ProbeFragment});
    // Three ways to fail: GLSL that does not compile, an include that cannot be found, and a name
    // nobody registered. The second call must return the same empty handle without another log
    // line.
    for (const char* name : {"broken", "unpieced", "unregistered"}) {
        EXPECT_TRUE(library.Program(name).Empty()) << name;
        EXPECT_TRUE(library.Program(name).Empty()) << name;
        EXPECT_EQ(CountContaining(logs, name), 1) << name;
    }
    EXPECT_EQ(library.Compiled(), 0u);
}

TEST_F(ShaderLibraryGlTest, QueuedProgramsCompileAFewAtATimeSkippingThoseAlreadyMade) {
    ShaderLibrary library;
    for (const char* name : {"a", "b", "c"}) library.Register({name, ProbeVertex, ProbeFragment});
    library.Program("b", "#define VARIANT\n");  // drawn already, if not in its plain form
    // "a" is named twice but queued once, and "b" is queued although a variant of it exists.
    library.Warm({"a", "b", "c", "a"});
    EXPECT_EQ(library.Pending(), 3u) << "queued once each";
    // The argument limits how many are compiled and the result is how many still wait: "a" is
    // made, "b" and "c" remain.
    EXPECT_EQ(library.CompilePending(1), 2u);
    EXPECT_TRUE(library.IsCompiled("a"));
    EXPECT_FALSE(library.IsCompiled("c"));
    // "b" is dropped from the queue because its variant exists, without using up the limit of one,
    // so "c" is compiled in the same call.
    EXPECT_EQ(library.CompilePending(1), 0u) << "b was made already and does not take c's turn";
    EXPECT_TRUE(library.IsCompiled("c"));
    EXPECT_EQ(library.Compiled(), 3u);
    // The three compiled are "a", "c" and the variant of "b"; IsCompiled without defines asks for
    // the plain form, which was not made.
    EXPECT_FALSE(library.IsCompiled("b"));
}

TEST_F(ShaderLibraryGlTest, AMeshWhoseProgramIsNotRegisteredDrawsUnlitAndIsReportedOnce) {
    MakeCamera();
    engine::MeshRenderer* quad = MakeUnlit("Quad", MeshFactory::Quad(4.0f, 4.0f), {1, 0, 0, 1}, {0, 0, 0});
    quad->GetMaterial()->SetShader(ShaderKind{"no-such-program"});
    Frame();
    // The second frame meets the same missing program again and must not report it again.
    Frame();
    EXPECT_TRUE(RenderTesting::Near(Pixel(Width / 2, Height / 2), {255, 0, 0})) << Pixel(Width / 2, Height / 2);
    EXPECT_EQ(CountContaining(logs, "no-such-program"), 1);
}

TEST(ShaderLibraryRendererTest, FramesCompileOnlyWhatTheyDrawUntilAWarmerQueuesTheRestForLaterFrames) {
    TestSupport::LogCapture logs;
    Platform platform;  // its own context: nothing is compiled in it yet
    PlatformOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    // Init returns an error or nothing; without a context the rest cannot run, so the test stops
    // here.
    ASSERT_EQ(platform.Init(options), std::nullopt);
    Runtime rt;
    Screen::SetSize(64, 64);
    rt.Scenes().CreateScene("Lazy");
    PostProcessSettings straight;
    // Post-processing passes have programs of their own, which would spoil the count of one below.
    straight.enabled = false;
    RenderSettings::SetPostProcess(straight);
    Subscription hook = platform.AttachRenderer(rt);
    auto* go = GameObject::Create("Main Camera");
    go->GetTransform().SetPosition({0, 0, -5});
    auto* camera = go->AddComponent<Camera>();
    // Clearing to a colour draws no sky, so the sky program stays uncompiled until the warmer asks
    // for it.
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    auto material = std::make_shared<Material>(ShaderKind::Unlit);
    GameObject::Create("Quad")->AddComponent<MeshRenderer>(MeshFactory::Quad(2.0f, 2.0f), material);

    ShaderLibrary& library = ShaderLibrary::Get();
    namespace S = ShaderSources;
    rt.Step(1.0f / 60.0f);
    // A second frame of the same scene must find its program ready and compile nothing more.
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(library.IsCompiled(S::Unlit));
    EXPECT_EQ(library.Compiled(), 1u) << "only the unlit program was drawn";
    EXPECT_EQ(library.Pending(), 0u);

    // A warmer queues the rest in the frame it starts in; they follow from the next frame, one a frame.
    GameObject::Create("Warmer")->AddComponent<ProgramWarmer>();
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(library.Compiled(), 1u) << "not in the frame that queued them";
    // The number depends on how many programs the warmer queues, so it is read here instead of
    // written down.
    const size_t queued = library.Pending();
    EXPECT_GT(queued, 0u);
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(library.Compiled(), 2u) << "one a frame";
    // At one program a frame, this many frames are enough; the limit also ends the loop if the
    // queue stops shrinking.
    for (size_t i = 0; i < queued && library.Pending() > 0; ++i) rt.Step(1.0f / 60.0f);
    EXPECT_EQ(library.Pending(), 0u);
    for (const char* name : {S::Sky, S::Particle, S::Bright, S::Blur, S::Composite, S::Ui})
        EXPECT_TRUE(library.IsCompiled(name)) << name;
    EXPECT_FALSE(library.IsCompiled(S::Lit)) << "made for the light counts of the view that first draws it";
    // Detached before the log is checked, so a GL error reported while detaching counts too.
    hook.Dispose();
    EXPECT_FALSE(logs.HasContaining("OpenGL error"));
}
