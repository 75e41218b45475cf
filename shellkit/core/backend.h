#ifndef SHELLKIT_CORE_BACKEND_H_
#define SHELLKIT_CORE_BACKEND_H_

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/bridge_endpoint.h"
#include "shellkit/core/config.h"
#include "shellkit/core/host.h"
#include "shellkit/core/page_capabilities.h"
#include "shellkit/core/window_state.h"

namespace shellkit {

// Everything a backend needs to make one window.
struct WindowSetup {
  const WindowConfig* config = nullptr;
  std::string title;
  // The window's own profile folder (cookies, storage, cache).
  std::string data_directory;
  // Scripts evaluated at document start of every top-level page, in order,
  // in the page's own script world.
  std::vector<std::string> page_scripts;
};

// Sends the reply text of one bridge message back to the page; called once.
using BridgeReplySink = std::function<void(std::string text)>;

// What a backend window reports to the runtime about its web view.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // The engine committed a new top-level document at `href`.
  virtual void OnDocumentCommitted(std::string_view href) = 0;
  // The shell's page-side channel saw the DOM of the document at `href` ready.
  virtual void OnDocumentReady(const RawText& href) = 0;
  // The top-level load finished.
  virtual void OnLoadFinished() = 0;
  // A frame of the page (anything below its top-level document) shows a
  // document of `origin`, as the shell's own script in that frame read it.
  virtual void OnFrameDocument(const RawText& origin) = 0;
  // The engine asks whether the page shown at `page_url` may have
  // `capability`; the runtime decides (and logs a refusal).
  virtual bool OnCapabilityRequest(Capability capability, std::string_view page_url) = 0;
  // What such a request would get, for a document of `origin` that queries
  // its permission state; nothing is logged.
  virtual bool CapabilityState(Capability capability, std::string_view origin) = 0;
  // Files are dragged over the window or dropped on it: one of the events of
  // file_drop.h, to be passed on to the page only if it may hear it.
  virtual void OnFileDragEvent(std::string_view event, const Json& payload) = 0;
  // A message of the shell's page-side channel, to be answered through `reply`.
  virtual void OnBridgeMessage(const RawBridgeMessage& message, BridgeReplySink reply) = 0;
  // The window is about to go; its geometry can still be read.
  virtual void OnClosing() = 0;
  // The window and its web view are gone.
  virtual void OnClosed() = 0;
};

// One window of a backend: the queries of WebviewWindow plus what only the
// runtime asks of it.
class BackendWindow : public WebviewWindow {
 public:
  // Shows the window and gives it focus.
  virtual void Present() = 0;
  // Hands the current document's bridge key to the shell's page-side channel,
  // out of reach of page code.
  virtual void DeliverDocumentKey(std::string_view key) = 0;
  // Closes the window at once, without asking its page (the program is
  // ending).
  virtual void CloseWithoutAsking() = 0;
  // Asks the window to close as its close button does: its page may ask the
  // user first.
  virtual void RequestClose() = 0;
  // Asks the page whether it may be left, as a close request does, but the
  // window stays whatever the answer: `answered(true)` when it may (the
  // page agreed, the user chose to leave, the page did not answer in time,
  // or the window closed meanwhile), `answered(false)` when the user chose
  // to stay.
  virtual void AskToLeave(std::function<void(bool leave)> answered) = 0;
  // The largest inner size that fits the work area of the monitor the window
  // opens on; nullopt when the backend cannot tell.
  virtual std::optional<Size> inner_room() const = 0;
  // Before the window is first shown: its inner size, maximized or not.
  virtual void SetStartGeometry(const StartGeometry& geometry) = 0;
  // The inner size the window has, or goes back to, in the normal state
  // (neither maximized nor full screen); zero when unknown.
  virtual Size normal_inner_size() const = 0;
};

// Asked when the desktop session is about to end; calls `answered` once.
using SessionEndQuery = std::function<void(std::function<void(bool may_end)> answered)>;

// The engine- and toolkit-specific half of the application, in the spirit of
// a platform delegate: the runtime decides, the backend only carries out.
class Backend {
 public:
  virtual ~Backend() = default;
  // Runs the event loop and returns when it ends. Calls `started` once the
  // loop can make windows, and again whenever another start of the program
  // asks for the running application; calls `end_requested` when the system
  // tells the program to end now (a signal, or the desktop session ending),
  // and `session_ending` when the desktop session is about to end (a logout
  // is asked for and may still be called off): the runtime asks every page
  // whether it may be left, keeping the windows, and calls `answered(true)`
  // once all may, `answered(false)` once the user chose to stay on one.
  virtual std::expected<void, std::string> Run(std::function<void()> started,
                                               std::function<void()> end_requested,
                                               SessionEndQuery session_ending) = 0;
  // Makes a window (hidden) from `setup`; it reports to `events`, which
  // outlives it.
  virtual std::unique_ptr<BackendWindow> CreateWindow(WindowSetup setup,
                                                      WindowEvents& events) = 0;
  // Ends the event loop soon; Run then returns.
  virtual void Quit() = 0;
  // The system services built-in commands use.
  virtual Platform& platform() = 0;
  // The user's data folder, under which relative profile folders go; empty
  // when unknown.
  virtual std::string UserDataFolder() const = 0;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_BACKEND_H_
