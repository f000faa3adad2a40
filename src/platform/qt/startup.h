// Inside the layer only: starting Qt's application object.
#pragma once

namespace qtbackend {

// Holds back Qt's messages while the application object starts, and passes them on afterwards.
// When Qt cannot start at all (it would abort), the program ends as on its other start-up failures
// instead: one line "<program>: <reason>" on stderr and status 1. A display that cannot be opened
// is named as such, and Qt's own account of it is left out; any other failure keeps Qt's messages
// and is reported in Qt's words.
class TStartupMessages {
 public:
  TStartupMessages();
  ~TStartupMessages();
  TStartupMessages(const TStartupMessages&) = delete;
  TStartupMessages& operator=(const TStartupMessages&) = delete;

 private:
  bool FHolding;
};

}  // namespace qtbackend
