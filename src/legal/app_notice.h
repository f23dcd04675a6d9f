#pragma once

#include <string>

namespace orvix {

// A message for the user, shown by the root view as an alert with one "OK" button.
//
// Every notice gets a fresh random id when it is constructed, so two notices with equal texts are
// still two notices (and two alerts); equality is by id. Copies keep the id.
class AppNotice {
 public:
  AppNotice(std::string title, std::string message);

  const std::string& id() const { return id_; }
  const std::string& title() const { return title_; }
  // May hold several paragraphs separated by blank lines ("\n\n").
  const std::string& message() const { return message_; }

  bool operator==(const AppNotice& other) const { return id_ == other.id_; }

 private:
  std::string id_;
  std::string title_;
  std::string message_;
};

}  // namespace orvix
