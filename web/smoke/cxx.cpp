// The C++ the engine leans on, compiled as the browser build will compile it: C++20 coroutines
// through web/compat/coroutine, and exceptions caught (-fexceptions; Emscripten's default aborts).
#include <coroutine>
#include <cstdio>
#include <stdexcept>

namespace {

struct Counter {
    struct promise_type {
        int value = 0;
        Counter get_return_object() { return Counter{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int v) {
            value = v;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    std::coroutine_handle<promise_type> handle;
};

Counter CountTo(int n) {
    for (int i = 1; i <= n; ++i) co_yield i;
}

}  // namespace

int main() {
    Counter c = CountTo(4);
    int sum = 0;
    for (c.handle.resume(); !c.handle.done(); c.handle.resume()) sum += c.handle.promise().value;
    c.handle.destroy();
    if (sum != 10) {
        std::printf("FAIL coroutines: sum %d\n", sum);
        return 1;
    }
    std::printf("ok coroutines\n");
    try {
        throw std::runtime_error("thrown");
    } catch (const std::exception& e) {
        std::printf("ok exceptions (%s)\n", e.what());
    }
    return 0;
}
