#pragma once
// A close request that the system asks about and waits on (AppKit's
// windowShouldClose: from the close button and performClose:). The shell
// answers it synchronously, by destroying the window or not. A window the
// shell lets go is not closed from inside the question: the answer is yes,
// and the system closes it itself. Answering no when nothing held the
// window back makes performClose: (Cmd+W, Close Window) sound the alert
// that says the window cannot close.
#include <functional>

namespace nuvri::platform {

class CloseQuestion {
 public:
  // Runs the request (the shell's close-request handling); true when the
  // window was let go during it.
  bool ask(const std::function<void()>& request);
  // From the window's destroy: true when it is the answer to the question
  // being asked, so the system closes the window once the question returns;
  // false when the window is to be closed now.
  bool take_as_answer();

 private:
  bool asking_ = false;
  bool let_go_ = false;
};

}  // namespace nuvri::platform
