#pragma once
// A task for another thread: a callable of no arguments that may own what
// can only be moved (a reply to send, a promise), which std::function cannot
// hold. The C++ library Apple ships has no std::move_only_function.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace nuvri {

class MoveOnlyTask {
 public:
  MoveOnlyTask() = default;
  // Implicit, so that a lambda is passed where a task is asked for.
  template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, MoveOnlyTask> && std::invocable<std::decay_t<F>&>)
  MoveOnlyTask(F&& callable)
      : callable_(std::make_unique<Holder<std::decay_t<F>>>(std::forward<F>(callable))) {}

  MoveOnlyTask(MoveOnlyTask&&) noexcept = default;
  MoveOnlyTask& operator=(MoveOnlyTask&&) noexcept = default;
  MoveOnlyTask(const MoveOnlyTask&) = delete;
  MoveOnlyTask& operator=(const MoveOnlyTask&) = delete;
  ~MoveOnlyTask() = default;

  explicit operator bool() const noexcept { return callable_ != nullptr; }
  // Runs the callable; a task that holds none must not be called.
  void operator()() { callable_->run(); }

 private:
  struct Callable {
    Callable() = default;
    Callable(const Callable&) = delete;
    Callable& operator=(const Callable&) = delete;
    virtual ~Callable() = default;
    virtual void run() = 0;
  };
  template <typename F>
  struct Holder final : Callable {
    template <typename G>
    explicit Holder(G&& given) : callable(std::forward<G>(given)) {}
    void run() override { std::invoke(callable); }
    F callable;
  };

  std::unique_ptr<Callable> callable_;
};

}  // namespace nuvri
