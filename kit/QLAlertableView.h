#pragma once

// A view that can be put on screen as an app-modal alert and taken off again.
class QLAlertableView {
 public:
  virtual ~QLAlertableView() = default;
  virtual void showAlertableView() = 0;
  virtual void dismissAlertableView() = 0;
};
