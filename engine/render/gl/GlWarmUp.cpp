#include "engine/render/gl/GlWarmUp.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlBlend.h"

namespace engine {

// The draws left to make, each taken once.
class GlWarmUp::Queue {
public:
    explicit Queue(const std::vector<GlWarmDraw>& draws) : _draws(draws), _taken(draws.size(), false) {}

    // The next draw nobody took yet (only one into an offscreen target for `offscreenOnly`);
    // nullptr once none is left.
    const GlWarmDraw* Take(bool offscreenOnly) {
        std::lock_guard lock(_mutex);
        for (size_t i = 0; i < _draws.size(); ++i)
            if (!_taken[i] && !(offscreenOnly && _draws[i].window)) {
                _taken[i] = true;
                return &_draws[i];
            }
        return nullptr;
    }

private:
    const std::vector<GlWarmDraw>& _draws;
    std::vector<bool> _taken;
    std::mutex _mutex;
};

// A helper's own objects live in its context: vertex arrays and framebuffers are not shared.
struct GlWarmUp::Helper {
    GlHelperContext context;
    bool opened = false, usable = false;
    bool made = false;
    GLuint vao = 0, vertices = 0, indices = 0;
    struct Target {
        unsigned colorFormat;
        int samples;
        bool depth;
        GLuint framebuffer = 0, color = 0, depthBuffer = 0;
    };
    std::vector<Target> targets;

    // Makes the context the first time; false when it cannot be.
    bool Open() {
        if (!std::exchange(opened, true)) usable = !context.open || context.open();
        return usable;
    }

    void Make() {
        if (made) return;
        made = true;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        // A triangle over the one pixel, in the same layout as every mesh.
        Vertex triangle[3];
        triangle[0].position = {-1.0f, -1.0f, 0.0f};
        triangle[1].position = {-1.0f, 3.0f, 0.0f};
        triangle[2].position = {3.0f, -1.0f, 0.0f};
        const uint32_t order[3] = {0, 1, 2};
        glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STATIC_DRAW);
        for (const VertexAttribute& a : VertexLayout::Attributes) {
            glEnableVertexAttribArray(static_cast<GLuint>(a.location));
            glVertexAttribPointer(static_cast<GLuint>(a.location), a.components, GL_FLOAT, GL_FALSE,
                                  VertexLayout::Stride, reinterpret_cast<const void*>(static_cast<intptr_t>(a.offset)));
        }
    }

    // The framebuffer for a draw's target, made at 1x1 on first use; 0 is the helper's own window.
    GLuint TargetFor(const GlWarmDraw& d) {
        if (d.window) return 0;
        for (const Target& t : targets)
            if (std::tie(t.colorFormat, t.samples, t.depth) == std::tie(d.colorFormat, d.samples, d.depth))
                return t.framebuffer;
        Target& t = targets.emplace_back(Target{d.colorFormat, d.samples, d.depth});
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, d.colorFormat, 1, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        if (t.depth) {
            glGenRenderbuffers(1, &t.depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depthBuffer);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, 1, 1);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return t.framebuffer;
    }

    // The same fixed-function state the device sets for the draw.
    static void Apply(const RenderState& s) {
        SetGlBlend(s.blend);
        glBlendEquation(GL_FUNC_ADD);
        s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        s.cullBack ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        s.scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    // Takes draws from the queue until none is left for it; the number it made. The calling
    // thread's own context takes only offscreen ones: its window is the one being shown.
    size_t Draw(Queue& queue, bool offscreenOnly = false) {
        if (!context.bind()) {
            context.unbind();
            return 0;
        }
        Make();
        glBindVertexArray(vao);
        size_t n = 0;
        for (const GlWarmDraw* d; (d = queue.Take(offscreenOnly)) != nullptr; ++n) {
            glBindFramebuffer(GL_FRAMEBUFFER, TargetFor(*d));
            glViewport(0, 0, 1, 1);
            Apply(d->state);
            glUseProgram(d->program);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, d->secondTexture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d->texture);
            if (d->indexed)
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
            else
                glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // Nothing of ours still in use once the main context goes on: it may write these textures.
        glUseProgram(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        glFinish();
        context.unbind();
        return n;
    }

    // Buffers and renderbuffers belong to the shared namespace: they would outlive this context.
    void Release() {
        if (!made) return;
        if (!context.bind()) {
            context.unbind();
            return;
        }
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteVertexArrays(1, &vao);
        for (Target& t : targets) {
            glDeleteFramebuffers(1, &t.framebuffer);
            glDeleteRenderbuffers(1, &t.color);
            if (t.depthBuffer) glDeleteRenderbuffers(1, &t.depthBuffer);
        }
        targets.clear();
        made = false;
        glFinish();
        context.unbind();
    }
};

GlWarmUp::GlWarmUp() = default;

GlWarmUp::~GlWarmUp() = default;

void GlWarmUp::SetHelpers(std::vector<GlHelperContext> helpers) {
    // Each released on a thread of its own: the main thread keeps its context current.
    std::vector<std::thread> threads;
    for (auto& helper : _helpers)
        if (helper->made) threads.emplace_back([h = helper.get()] { h->Release(); });
    for (std::thread& t : threads) t.join();
    _helpers.clear();
    for (GlHelperContext& context : helpers) {
        auto helper = std::make_unique<Helper>();
        helper->context = std::move(context);
        _helpers.push_back(std::move(helper));
    }
}

namespace {

// The bindings of the calling thread's context that a warm-up draw there changes and the device's
// next submit does not set again by itself.
class SavedBindings {
public:
    SavedBindings() {
        glGetIntegerv(GL_VIEWPORT, _viewport);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &_arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &_activeTexture);
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &_second);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &_first);
    }
    ~SavedBindings() {
        glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(_arrayBuffer));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_second));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_first));
        glActiveTexture(static_cast<GLenum>(_activeTexture));
    }
    SavedBindings(const SavedBindings&) = delete;
    SavedBindings& operator=(const SavedBindings&) = delete;

private:
    GLint _viewport[4] = {};
    GLint _arrayBuffer = 0, _activeTexture = GL_TEXTURE0, _second = 0, _first = 0;
};

}  // namespace

void GlWarmUp::Run(const std::vector<GlWarmDraw>& draws) {
    if (_helpers.empty() || draws.empty()) return;
    // Each helper takes the next draw as it finishes one: the compiles differ several times over in
    // length, and a fixed share would leave one helper with two long ones while others wait. The
    // calling thread takes some too rather than wait: what it compiles in its own context is not
    // looked up again in the driver's cache at the real draw.
    Queue queue(draws);
    const size_t used = std::min(_helpers.size(), draws.size());
    std::vector<size_t> made(used, 0);
    std::vector<std::thread> threads;
    threads.reserve(used);
    // Each helper starts as soon as it is open: the later ones are opened while the first compile.
    std::atomic<size_t> running{0};
    for (size_t i = 0; i < used; ++i)
        if (_helpers[i]->Open()) {
            running.fetch_add(1);
            threads.emplace_back([h = _helpers[i].get(), &queue, out = &made[i], &running] {
                *out = h->Draw(queue);
                running.fetch_sub(1);
            });
        }
    {
        // Its objects made and deleted each time: they belong to whichever context is current now.
        const SavedBindings saved;
        Helper own;
        own.context = {[] { return true; }, [] {}, {}};
        _drawsMade += own.Draw(queue, true);
        own.Release();
    }
    // While the helpers still compile, the rest are opened for a later list with more new draws
    // (the first frames' lists grow): then they cost that list nothing.
    for (size_t i = used; i < _helpers.size() && running.load() > 0; ++i) (void)_helpers[i]->Open();
    for (std::thread& t : threads) t.join();
    for (size_t n : made) _drawsMade += n;
}

}  // namespace engine
