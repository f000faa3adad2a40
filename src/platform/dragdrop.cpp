// Drag and drop between the layer's controls: one drag at a time, carried by the back end's drag
// (which names it by number) from the source's BeginDrag to its OnEndDrag.
#include <QApplication>

#include "controls.h"
#include "qt/backend.h"

namespace {

struct TDragSession {
  uint64_t Id = 0;
  TControl* Source = nullptr;  // none once the source is destroyed
  TObject* Carried = nullptr;  // what targets see as the drag's source
  TControl* Over = nullptr;    // the control the drag was last over, and its answer there
  bool OverAccepted = false;
  TControl* Target = nullptr;  // the control that took the drop
  TPoint DropPoint;            // in the target's coordinates
};

TDragSession* ActiveDrag = nullptr;
uint64_t LastDragId = 0;

}  // namespace

void TControl::BeginDrag(bool AImmediate, int32_t AThreshold) {
  if (ActiveDrag != nullptr || IsDestroying() || !FHandle) return;
  FClicked = false;  // a drag is no click
  FDragPending = !AImmediate;
  if (!AImmediate) {
    FDragThreshold = AThreshold >= 0 ? AThreshold : QApplication::startDragDistance();
    return;
  }
  RunDrag();
}

bool TControl::Dragging() const { return ActiveDrag != nullptr && ActiveDrag->Source == this; }

void TControl::RunDrag() {
  TDragObject* DragObject = nullptr;
  DoStartDrag(DragObject);
  TDragSession Session;
  Session.Id = ++LastDragId;
  Session.Source = this;
  Session.Carried = DragObject != nullptr ? static_cast<TObject*>(DragObject) : this;
  {
    ActiveDrag = &Session;
    struct TEnd {
      ~TEnd() { ActiveDrag = nullptr; }
    } End;
    FHandle->ExecDrag(Session.Id);
  }
  // Handlers may have destroyed the source meanwhile; then there is nobody to tell.
  if (Session.Source == nullptr) return;
  DoEndDrag(Session.Target, Session.DropPoint.X, Session.DropPoint.Y);
}

void TControl::LeaveDrag() {
  if (ActiveDrag == nullptr) return;
  if (ActiveDrag->Source == this) ActiveDrag->Source = nullptr;
  if (ActiveDrag->Carried == this) ActiveDrag->Carried = nullptr;
  if (ActiveDrag->Over == this) ActiveDrag->Over = nullptr;
  if (ActiveDrag->Target == this) ActiveDrag->Target = nullptr;
}

void TControl::DragMessage(TLMDrag& AMessage) {
  TDragSession* Session = ActiveDrag;
  if (Session == nullptr || Session->Id != AMessage.DragId || Session->Carried == nullptr) return;
  TObject* Source = Session->Carried;
  switch (AMessage.Msg) {
    case LM_DRAGENTER:
    case LM_DRAGOVER:
      DragOver(Source, AMessage.X, AMessage.Y, AMessage.Msg == LM_DRAGENTER ? dsDragEnter : dsDragMove,
               AMessage.Accept);
      Session->Over = this;
      Session->OverAccepted = AMessage.Accept;
      break;
    case LM_DRAGLEAVE: {
      if (Session->Over == this) Session->Over = nullptr;
      bool Ignored = false;
      DragOver(Source, AMessage.X, AMessage.Y, dsDragLeave, Ignored);
      break;
    }
    case LM_DRAGDROP:
      // Only where the control said yes last.
      if (Session->Over != this || !Session->OverAccepted) break;
      Session->Target = this;
      Session->DropPoint = Point(AMessage.X, AMessage.Y);
      AMessage.Accept = true;
      DragDrop(Source, AMessage.X, AMessage.Y);
      break;
    default: break;
  }
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (FOnStartDrag) FOnStartDrag(this, DragObject);
}

void TControl::DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) {
  Accept = false;
  if (!FOnDragOver) return;
  Accept = true;
  FOnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int32_t X, int32_t Y) {
  if (FOnDragDrop) FOnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int32_t X, int32_t Y) {
  if (FOnEndDrag) FOnEndDrag(this, Target, X, Y);
}
