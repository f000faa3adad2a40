#include "startup.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "backend.h"

namespace qtbackend {

namespace {

// One message as Qt gave it; the context's texts are copied, a missing one stays missing.
struct THeldMessage {
  QtMsgType Type;
  QByteArray File;
  int Line;
  QByteArray Function;
  QByteArray Category;
  QString Text;
};

const char* Field(const QByteArray& AValue) { return AValue.isNull() ? nullptr : AValue.constData(); }

struct THeld {
  std::mutex Lock;
  std::vector<THeldMessage> Messages;
  QtMessageHandler Previous = nullptr;
  bool DisplayUnreachable = false;
};

THeld& Held() {
  static THeld Value;
  return Value;
}

// The X11 back end's report that it could not connect to the display.
bool SaysDisplayUnreachable(const QMessageLogContext& AContext, const QString& AText) {
  return AContext.category != nullptr && qstrcmp(AContext.category, "qt.qpa.xcb") == 0 &&
         AText.startsWith(QLatin1String("could not connect to display"));
}

std::string DisplayReason() {
  const char* Display = std::getenv("DISPLAY");
  if (Display == nullptr || *Display == '\0') return "cannot open the display: DISPLAY is not set";
  return std::string("cannot open the display \"") + Display + "\"";
}

void PassOn(QtMessageHandler AHandler, const std::vector<THeldMessage>& AMessages) {
  for (const THeldMessage& M : AMessages) {
    const QMessageLogContext Context(Field(M.File), M.Line, Field(M.Function), Field(M.Category));
    AHandler(M.Type, Context, M.Text);
  }
}

[[noreturn]] void FailStart(const QString& AFatal) {
  THeld& State = Held();
  std::vector<THeldMessage> Messages;
  bool DisplayUnreachable = false;
  {
    const std::lock_guard<std::mutex> Guard(State.Lock);
    Messages.swap(State.Messages);
    DisplayUnreachable = State.DisplayUnreachable;
  }
  std::string Reason;
  if (DisplayUnreachable) {
    Reason = DisplayReason();
  } else {
    PassOn(State.Previous, Messages);
    Reason = AFatal.toStdString();
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), Reason.c_str());
  std::fflush(stderr);
  // Qt's application object is half built: nothing may run on from here, not even exit handlers.
  std::_Exit(1);
}

void HoldMessage(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText) {
  if (AType == QtFatalMsg) FailStart(AText);
  THeld& State = Held();
  const std::lock_guard<std::mutex> Guard(State.Lock);
  if (SaysDisplayUnreachable(AContext, AText)) State.DisplayUnreachable = true;
  State.Messages.push_back({AType, QByteArray(AContext.file), AContext.line, QByteArray(AContext.function),
                            QByteArray(AContext.category), AText});
}

}  // namespace

// Where warnings are made fatal, Qt aborts on the warning itself: it must be seen at once.
TStartupMessages::TStartupMessages()
    : FHolding(qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") &&
               qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS")) {
  if (FHolding) Held().Previous = qInstallMessageHandler(HoldMessage);
}

TStartupMessages::~TStartupMessages() {
  if (!FHolding) return;
  THeld& State = Held();
  qInstallMessageHandler(State.Previous);
  std::vector<THeldMessage> Messages;
  {
    const std::lock_guard<std::mutex> Guard(State.Lock);
    Messages.swap(State.Messages);
  }
  PassOn(State.Previous, Messages);
}

}  // namespace qtbackend
