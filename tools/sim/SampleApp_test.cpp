/*
 * Implements the sample app's screens and its delegate. didFinishLaunching builds the window with
 * a navigation controller rooted at HomeController. openURL and didReceiveRemoteNotification both
 * reach into that stack, so they need the launch to have run first. Home's button actions hold the
 * controller only weakly. The Later timer and the Fetch thread also hold the greeting label weakly
 * and post their text back on the main queue.
 */
#include "tools/sim/SampleApp.h"

#include <httplib.h>

#include <thread>

#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace sim {

namespace {

class NameLimit : public ui::TextFieldDelegate {
 public:
  bool shouldChangeCharacters(ui::TextField& field, gfx::TextRange, const std::string& replacement) override {
    // The range is not used: current text plus replacement must stay within kMaxNameLength bytes.
    // Example: at 7 characters one more letter makes 8 and is accepted, while a ninth is refused.
    return field.text().size() + replacement.size() <= SampleAppDelegate::kMaxNameLength;
  }
  bool shouldReturn(ui::TextField& field) override {
    // Return ends editing by giving up first responder.
    field.resignFirstResponder();
    return true;
  }
};

std::shared_ptr<ui::Button> makeButton(const std::string& title, const gfx::Rect& frame,
                                       std::function<void()> action) {
  auto button = ui::Button::make(ui::ButtonType::System, frame);
  button->setTitle(title);
  // The action fires only when a touch ends inside the button.
  button->addTarget([action = std::move(action)](ui::Control&, const ui::Event*) { action(); },
                    ui::ControlEventTouchUpInside);
  return button;
}

class DetailsController : public ui::ViewController {
 public:
  void viewDidLoad() override {
    setTitle("Details");
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto label = std::make_shared<ui::Label>(gfx::Rect(20, 84, 300, 24));
    label->setText("Second screen");
    view()->addSubview(label);
  }
};

class HomeController : public ui::ViewController {
 public:
  std::shared_ptr<ui::Label> greeting;

  void viewDidLoad() override {
    setTitle("Home");
    auto root = view();
    root->setBackgroundColor(gfx::Color::whiteColor());
    greeting = std::make_shared<ui::Label>(gfx::Rect(20, 84, 300, 24));
    greeting->setText("Hello");
    root->addSubview(greeting);

    name_ = std::make_shared<ui::TextField>(gfx::Rect(20, 120, 300, 32));
    name_->setPlaceholder("Your name");
    name_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    name_->setDelegate(limit_);
    root->addSubview(name_);

    // with() turns a function of HomeController into a no-argument action that first locks the
    // weak pointer. That way buttons owned by the view never keep the controller alive, and they
    // do nothing once it is gone.
    std::weak_ptr<HomeController> weak = sharedAs<HomeController>();
    auto with = [weak](auto f) {
      return [weak, f] {
        if (auto self = weak.lock()) f(*self);
      };
    };
    root->addSubview(makeButton("Greet", {20, 170, 80, 44}, with([](HomeController& c) {
      c.greeting->setText("Hello, " + c.name_->text());
    })));
    root->addSubview(makeButton("Later", {100, 170, 80, 44}, with([](HomeController& c) {
      std::weak_ptr<ui::Label> label = c.greeting;
      // Fires 2 seconds later on the main queue, by the app's clock, and only if the label still
      // exists.
      fnd::mainQueue().after(fnd::Seconds(2), [label] {
        if (auto l = label.lock()) l->setText("Later!");
      });
    })));
    root->addSubview(makeButton("Fetch", {180, 170, 80, 44}, with([](HomeController& c) { c.fetch(); })));
    root->addSubview(makeButton("Details", {260, 170, 80, 44}, with([](HomeController& c) {
      c.navigationController()->pushViewController(std::make_shared<DetailsController>(), true);
    })));
  }

 private:
  // A request on a thread of its own, answered on the main queue, as the app's network
  // replies are.
  void fetch() {
    std::weak_ptr<ui::Label> label = greeting;
    // The URL is read before the thread starts, so the worker never touches the shared settings.
    std::string server = fnd::Settings::shared().serverURL;
    std::thread([label, server] {
      httplib::Client client(server);
      auto reply = client.Get("/parent/app/version");
      std::string text = "Fetch failed";
      if (reply) {
        // Parsing without exceptions gives a discarded value on bad text. That value is not an
        // object, so the label falls back to "Fetch failed". dump() keeps the code's JSON form.
        auto body = fnd::Json::parse(reply->body, nullptr, false);
        if (body.is_object() && body.contains("code")) text = "Server code " + body["code"].dump();
      }
      // The thread is detached, so the reply may arrive after the screen is gone; hence the weak
      // label.
      fnd::mainQueue().async([label, text] {
        if (auto l = label.lock()) l->setText(text);
      });
    }).detach();
  }

  std::shared_ptr<ui::TextField> name_;
  std::shared_ptr<NameLimit> limit_ = std::make_shared<NameLimit>();
};

}  // namespace

bool SampleAppDelegate::didFinishLaunching(ui::Application&, const fnd::Json&) {
  window_ = std::make_shared<ui::Window>();
  window_->setRootViewController(std::make_shared<ui::NavigationController>(std::make_shared<HomeController>()));
  window_->makeKeyAndVisible();
  return true;
}

bool SampleAppDelegate::openURL(ui::Application&, const std::string& url, const std::string&) {
  if (url != "sample://details") return false;
  // The cast relies on the root set in didFinishLaunching. Any other URL returns false, which the
  // script runner turns into a note.
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(window_->rootViewController());
  navigation->pushViewController(std::make_shared<DetailsController>(), false);
  return true;
}

void SampleAppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::Json& userInfo) {
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(window_->rootViewController());
  // front() is Home even while Details is on top.
  auto home = std::dynamic_pointer_cast<HomeController>(navigation->viewControllers().front());
  // A payload without /aps/alert shows "no alert".
  home->greeting->setText(userInfo.value("/aps/alert"_json_pointer, std::string("no alert")));
}

}  // namespace sim
