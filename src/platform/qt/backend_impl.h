/*
 * Runs a back-end callback so that any escaping exception reaches the application's handler
 * instead of unwinding through Qt.
 */
#pragma once

#include <exception>

#include "forms.h"

template <class F>
void qtbackend::Guarded(F&& ACallback) {
  try {
    ACallback();
  } catch (const std::exception& E) {
    Application.HandleException(E);
  } catch (...) {
    /* An exception of any other type still reaches the handler, as a generic message. */
    Application.HandleException(Exception("unknown exception"));
  }
}
