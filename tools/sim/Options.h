#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fnd/Json.h"
#include "ui/Screen.h"

namespace sim {

// The simulator's command line.
struct Options {
  ui::ScreenClass device = ui::ScreenClass::iPhone6;
  // Device facts to emulate; unset ones keep the device's defaults. An empty text stands for
  // "the device has none".
  std::optional<std::string> advertisingIdentifier;
  std::optional<std::string> vendorIdentifier;
  std::map<std::string, std::string> interfaceAddresses;
  std::optional<std::filesystem::path> home;
  bool freshHome = false;
  // A folder whose pictures are copied into the device's photo folder at the start.
  std::optional<std::filesystem::path> photos;
  // None: the demo server runs in-process.
  std::optional<std::string> serverURL;
  // None: commands come from standard input.
  std::optional<std::filesystem::path> script;
  bool window = false;
  bool help = false;
  // A remote-notification payload the app is launched with, as by a tap on the message.
  std::optional<fnd::Json> launchPush;

  // What the app is launched with: the push payload under the system's key, else nothing.
  fnd::Json launchOptions() const;

  // The arguments after the program's name. nullopt with the reason in `error` when they
  // do not make a run.
  static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
  static std::optional<ui::ScreenClass> deviceNamed(const std::string& name);
  // The hardware code a device of the class reports, so the app names the model a user of
  // that screen would hold.
  static std::string hardwareCodeOf(ui::ScreenClass screenClass);

  static constexpr const char* kUsage =
      "usage: quillor-sim [--device NAME] [--home DIR | --fresh] [--photos DIR] [--server URL]\n"
      "                   [--advertising-id UUID|none] [--vendor-id UUID|none]\n"
      "                   [--interface NAME=IPV4|none]... [--launch-push JSON]\n"
      "                   [--script FILE] [--window] [--help]\n"
      "\n"
      "  --device NAME   iphone4, iphone5, iphone6 (default), iphone6plus or ipad\n"
      "  --advertising-id, --vendor-id  the device's identifiers (none: it has none)\n"
      "  --interface NAME=IPV4  an interface's address, e.g. en0=192.168.1.8 (none: no address)\n"
      "  --home DIR      the app's home folder (default: $QUILLOR_HOME or the user's data folder)\n"
      "  --fresh         a new, empty home folder, removed at the end\n"
      "  --photos DIR    copy the pictures of DIR into the device's photo library\n"
      "  --server URL    the API server (default: the demo server, started in-process; it keeps\n"
      "                  the parent's sign-in and changes in the home, for the next run)\n"
      "                  slow, refused or broken replies: a quillor-demo-server with --fault\n"
      "                  (quillor-demo-server --help lists the faults, with an example)\n"
      "  --script FILE   run the commands of FILE; stops at the first failing line\n"
      "                  (default: read commands from standard input)\n"
      "  --launch-push JSON  launch as a tap on a message with this payload would\n"
      "  --window        show the screen in a window; the mouse is the finger\n"
      "\n"
      "Commands, one a line ('#' starts a comment):\n"
      "  tap \"TEXT\" | tap X Y          tap the topmost view showing TEXT, or a point;\n"
      "                                TEXT matches exactly, else apart from white space\n"
      "                                (\"登录\" finds \"登    录\"), else inside a longer text\n"
      "  type \"TEXT\"                   type into the first responder (\\n is return)\n"
      "  back                          tap the top screen's back item\n"
      "  drag X1 Y1 X2 Y2 [DURATION]   drag a finger between two points\n"
      "  press X Y DURATION            hold a finger on a point (a long press: 1s)\n"
      "  advance DURATION              move the app's clock (500ms, 2s)\n"
      "  wait DURATION                 let real time pass (network replies); the clock follows\n"
      "  wait DURATION for \"TEXT\"      the same, until TEXT shows; fails if it has not\n"
      "  open URL                      open a deep link\n"
      "  push JSON                     deliver a remote-notification payload\n"
      "  resign                        the app stops being active (a call, the control centre)\n"
      "  background                    the app goes to the background (the home button)\n"
      "  activate                      the app comes back to the foreground and is active\n"
      "  screenshot PATH               write the screen as PNG\n"
      "  tree                          print the view tree; [covered by ...] marks a view that\n"
      "                                what lies in front hides at its middle\n"
      "  expect \"TEXT\"                 fail unless TEXT is on screen (matched as by tap); a text\n"
      "                                that what lies in front covers at its middle, where a\n"
      "                                finger would land on that instead, is not: tap and expect\n"
      "                                then name what covers it\n"
      "  quit                          end the run\n";
};

}  // namespace sim
