// Procedural meshes face outward with consistent winding, and textures made (here or painted on a
// worker) or decoded in memory.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Worker.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

// The cross product of two edges gives each triangle's facing, and it must lie on the same side as
// the vertex normals. With x right, y up and z away from the viewer, the corners (0,0,0), (0,1,0),
// (1,0,0) run clockwise on screen and their cross product is (0,0,-1), towards the viewer.
TEST(MeshFactory, EveryTriangleWindsClockwiseTowardsItsNormals) {
    struct Case {
        const char* name;
        std::shared_ptr<engine::Mesh> mesh;
        bool closed;  // a closed surface's normals point away from its centre
    };
    // Eleven points going down from y 0 to -1 while swinging up to 0.2 sideways, so the ribbon is
    // tested on a path that bends both ways.
    std::vector<glm::vec3> wavy;
    for (int i = 0; i <= 10; ++i) wavy.push_back({0.2f * std::sin(i * 0.8f), -0.1f * i, 0});
    const Case cases[] = {
        {"sphere", engine::MeshFactory::Sphere(0.5f, 12, 8), true},
        {"box", engine::MeshFactory::Box({1, 2, 3}), true},
        {"quad", engine::MeshFactory::Quad(2, 1), false},
        {"bell", engine::MeshFactory::JellyfishBell(0.5f, 0.45f, 16, 8), false},
        {"tentacle", engine::MeshFactory::Tentacle(1.0f, 0.05f, 8), false},
        {"wavy ribbon", engine::MeshFactory::Ribbon(wavy, 0.1f, 0.02f), false},
        {"reversed ribbon", engine::MeshFactory::Ribbon({{0, -1, 0}, {0, 0, 0}}, 0.1f, 0.1f), false},
    };
    for (const Case& c : cases) {
        const auto& pos = c.mesh->Positions();
        const auto& nrm = c.mesh->Normals();
        const auto& idx = c.mesh->Indices();
        ASSERT_EQ(nrm.size(), pos.size()) << c.name;
        ASSERT_EQ(c.mesh->Uvs().size(), pos.size()) << c.name;
        ASSERT_FALSE(idx.empty()) << c.name;
        ASSERT_EQ(idx.size() % 3, 0u) << c.name;
        int faces = 0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            // Fatal on purpose: the next line indexes the positions with these values, so a bad
            // index has to end the test first.
            ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), pos.size()) << c.name;
            glm::vec3 a = pos[idx[i]], b = pos[idx[i + 1]], d = pos[idx[i + 2]];
            glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-9f) continue;  // the degenerate tip of a cone or a taper
            ++faces;
            // The sum is left unnormalised because only the sign of the dot product is tested.
            glm::vec3 n = nrm[idx[i]] + nrm[idx[i + 1]] + nrm[idx[i + 2]];
            ASSERT_GT(glm::dot(face, n), 0.0f) << c.name << " triangle " << i / 3;
            if (c.closed) {
                // The centroid serves as the outward direction, which works because these meshes
                // surround the origin. This catches a mesh whose winding and normals are both
                // flipped, since those still agree with each other.
                ASSERT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << c.name << " points inward at " << i / 3;
            }
        }
        // Without this, a mesh made only of degenerate triangles would skip every check and pass.
        EXPECT_GT(faces, 0) << c.name;
    }
    auto bell = engine::MeshFactory::JellyfishBell(0.5f, 0.45f);
    // Half the height of 0.45. Extents are half sizes, so the next check compares x with the
    // radius directly.
    EXPECT_NEAR(bell->GetBounds().center.y, 0.225f, 1e-3f);
    EXPECT_GT(bell->GetBounds().extents.x, 0.5f) << "the rim flares out past the radius";
}

TEST(MeshFactory, RecalculatedNormalsAgreeWithTheAnalyticOnes) {
    auto sphere = engine::MeshFactory::Sphere(1.0f, 24, 16);
    // Taken by value, because RecalculateNormals replaces the mesh's own normals and a reference
    // would compare them with themselves.
    std::vector<glm::vec3> analytic = sphere->Normals();
    sphere->RecalculateNormals();
    const auto& pos = sphere->Positions();
    for (size_t i = 0; i < pos.size(); ++i) {
        // Seam and pole vertices see only part of their neighbourhood; the rest must match closely.
        if (std::abs(pos[i].y) > 0.95f || std::abs(pos[i].z) < 1e-4f) continue;
        // For unit normals a dot product of 0.99 is an angle of about 8 degrees.
        EXPECT_GT(glm::dot(sphere->Normals()[i], analytic[i]), 0.99f) << i;
    }
}

TEST(Texture2D, APaintedTextureReadsWhatItsPainterDrewAndKeepsChangesMadeAfterIt) {
    std::atomic<bool> go{false};
    // Without a worker thread nobody could set the flag while the painter spins, so the painter
    // waits only in the threaded kind.
    const bool threaded = engine::Worker::BuildKind() == engine::WorkerKind::Threaded;
    auto t = engine::Texture2D::Painted(3, 2, [&](engine::Texture2D& canvas) {
        while (threaded && !go) std::this_thread::yield();  // still painting when the caller goes on
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) canvas.SetPixel(x, y, {1, 0, 0, 1});
    });
    // In the threaded kind the painter is still held here, so the size has to be known without
    // waiting for it; a wait would hang the test.
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Height(), 2);
    go = true;
    t->SetPixel(1, 1, {0, 0, 1, 1});  // waits for the painting, then changes it
    EXPECT_EQ(t->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->GetPixel(1, 1), glm::vec4(0, 0, 1, 1));
    ASSERT_EQ(t->Pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(t->Pixels()[0], 255);

    // A caller that only reads gets the painting as well.
    auto read = engine::Texture2D::Painted(2, 2, [](engine::Texture2D& canvas) {
        canvas.SetPixel(1, 0, {0, 1, 0, 1});
    });
    EXPECT_EQ(read->GetPixel(1, 0), glm::vec4(0, 1, 0, 1));
    // Pixels the painter leaves alone read as transparent black.
    EXPECT_EQ(read->GetPixel(0, 0), glm::vec4(0.0f));
}

TEST(Texture2D, ProceduralTexturesAndDecoding) {
    auto g = engine::Texture2D::Gradient(4, 5, {0, 0, 0, 1}, {1, 1, 1, 1});
    EXPECT_EQ(g->GetPixel(0, 0), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(g->GetPixel(3, 4), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(g->GetPixel(9, 9), glm::vec4(0.0f)) << "out of range reads transparent black";

    auto dot = engine::Texture2D::SoftDot(16);
    // With 16 pixels the middle falls between 7 and 8, so this pixel is slightly off centre and
    // the bound stays below 1.
    EXPECT_GT(dot->GetPixel(8, 8).a, 0.9f);
    EXPECT_EQ(dot->GetPixel(0, 0).a, 0.0f);

    // Caustics: bright edges on dark cells, and no seam where the tile repeats.
    const int n = 64;
    auto c = engine::Texture2D::Caustics(n, 4, 3);
    float lo = 1, hi = 0, seam = 0, inside = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            lo = std::min(lo, c->GetPixel(x, y).r);
            hi = std::max(hi, c->GetPixel(x, y).r);
        }
        // The last and first columns become neighbours when the tile repeats. The same sum over
        // columns 31 and 32 measures an ordinary step.
        seam += std::abs(c->GetPixel(n - 1, y).r - c->GetPixel(0, y).r);
        inside += std::abs(c->GetPixel(n / 2 - 1, y).r - c->GetPixel(n / 2, y).r);
    }
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 0.8f);
    // The added 1.0 is slack for the whole sum, about 0.016 per row over 64 rows, so a nearly flat
    // middle does not fail the test.
    EXPECT_LT(seam, inside * 2.0f + 1.0f) << "the wrap-around step is no larger than an ordinary one";

    // PNG round trip through the screenshot writer: pixel (x, y) keeps y from the bottom.
    TestSupport::TempDir dir;
    engine::CapturedImage img{
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, /* bottom row: */ 0, 0, 255, 255, 255, 255, 255, 255}};
    ASSERT_TRUE(engine::ScreenCapture::WritePng((dir / "t.png").string(), img));
    auto loaded = engine::Texture2D::LoadFile((dir / "t.png").string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPixel(0, 1), glm::vec4(1, 0, 0, 1));  // top-left is red
    EXPECT_EQ(loaded->GetPixel(0, 0), glm::vec4(0, 0, 1, 1));  // bottom-left is blue

    TestSupport::LogCapture logs;
    const uint8_t garbage[] = {1, 2, 3, 4, 5};
    // Undecodable bytes and a missing file both come back as a null pointer, not as an exception
    // or an empty texture.
    EXPECT_EQ(engine::Texture2D::LoadFromMemory(garbage, sizeof garbage), nullptr);
    EXPECT_EQ(engine::Texture2D::LoadFile((dir / "none.png").string()), nullptr);
    EXPECT_TRUE(logs.HasContaining("Texture2D: cannot decode"));
}
