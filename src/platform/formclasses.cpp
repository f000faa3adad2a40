// The platform's own published properties and events: the class tables of TControl and its kin,
// the text controls, the bevel and the form.
#include <initializer_list>
#include <string>
#include <utility>

#include "controls.h"
#include "extctrls.h"
#include "formregistry.h"
#include "forms.h"
#include "stdctrls.h"

namespace {

// A size limit or a spacing: a number of pixels, never negative.
int32_t ReadSize(const TPropertyValue& AValue) {
  // AsInteger does the type check, and this adds only the range rule. A stored -1 for MinWidth
  // fails with this message, which AssignProperty prefixes with the line and the property path.
  const int32_t Size = AValue.AsInteger();
  if (Size < 0) throw EReadError("expected a size of 0 or more, found " + std::to_string(Size));
  return Size;
}

// A sub-object class whose properties are all sizes, each written through its setter.
template <class T>
void RegisterSizes(const char* AClassName,
                   std::initializer_list<std::pair<const char*, void (T::*)(int32_t)>> ASetters) {
  // Each class name here must equal what ClassName() returns for the sub-object. After stepping
  // into Constraints or BorderSpacing, the reader looks up the entry by the live object's class
  // name.
  RegisterAbstractClass(AClassName, "TPersistent");
  // Before C++20 a structured binding cannot be captured by a lambda, so the member pointer is
  // copied into the closure with an init-capture. Each setter then receives its value only after
  // ReadSize has checked it.
  for (const auto& [Name, Setter] : ASetters)
    RegisterProperty<T>(AClassName, Name,
                        [Setter = Setter](T& X, const TPropertyValue& V) { (X.*Setter)(ReadSize(V)); });
}

// A cursor name (crHandPoint) or the number of a cursor the platform knows.
TCursor ReadCursor(const TPropertyValue& AValue) {
  // An integer must be crDefault or a number that CursorToIdent knows, so an unknown number fails
  // before it reaches SetCursor. Any other kind of value goes through AsIdent and IdentToCursor.
  TCursor Cursor = crDefault;
  if (AValue.Kind() == TPropertyValue::pvInteger) {
    Cursor = AValue.AsInteger();
    if (Cursor == crDefault || CursorToIdent(Cursor) != nullptr) return Cursor;
    throw EReadError("unknown cursor " + std::to_string(Cursor));
  }
  if (!IdentToCursor(AValue.AsIdent(), Cursor)) throw EReadError("unknown value " + AValue.AsIdent());
  return Cursor;
}

// Registers the base chain TPersistent, TComponent, TControl, TWinControl and TGraphicControl,
// plus their sub-object classes. The reader finds a name by looking in an object's class and its
// registered parents, so every entry here also serves each control registered later.
void RegisterControlProperties() {
  RegisterAbstractClass("TPersistent", "");
  RegisterAbstractClass("TComponent", "TPersistent");
  // Tag is registered on TComponent, so non-control components in a description can set it as
  // well.
  RegisterProperty<TComponent>("TComponent", "Tag",
                               [](TComponent& C, const TPropertyValue& V) { C.SetTag(V.AsInteger()); });

  RegisterAbstractClass("TFont", "TPersistent");
  RegisterProperty<TFont>("TFont", "Name",
                          [](TFont& F, const TPropertyValue& V) { F.SetName(V.AsString()); });
  RegisterProperty<TFont>("TFont", "Size",
                          [](TFont& F, const TPropertyValue& V) { F.SetSize(V.AsInteger()); });
  RegisterProperty<TFont>("TFont", "Height",
                          [](TFont& F, const TPropertyValue& V) { F.SetHeight(V.AsInteger()); });
  RegisterProperty<TFont>("TFont", "Color",
                          [](TFont& F, const TPropertyValue& V) { F.SetColor(V.AsColor()); });
  // A set value arrives as a list of identifiers, written as [fsBold, fsItalic] in the
  // description. The table maps each name to its enumerator.
  RegisterProperty<TFont>("TFont", "Style", [](TFont& F, const TPropertyValue& V) {
    F.SetStyle(V.AsEnumSet<TFontStyle>({{"fsBold", fsBold},
                                        {"fsItalic", fsItalic},
                                        {"fsUnderline", fsUnderline},
                                        {"fsStrikeOut", fsStrikeOut}}));
  });
  RegisterProperty<TFont>("TFont", "Pitch", [](TFont& F, const TPropertyValue& V) {
    F.SetPitch(
        V.AsEnum<TFontPitch>({{"fpDefault", fpDefault}, {"fpVariable", fpVariable}, {"fpFixed", fpFixed}}));
  });

  using SC = TSizeConstraints;
  // These setters are reached through a control's Constraints sub-object. For example,
  // Constraints.MinWidth = 100 steps into the object Constraints() returns and calls
  // SetMinWidth(100) once ReadSize has passed the value.
  RegisterSizes<SC>("TSizeConstraints", {{"MinWidth", &SC::SetMinWidth},
                                         {"MinHeight", &SC::SetMinHeight},
                                         {"MaxWidth", &SC::SetMaxWidth},
                                         {"MaxHeight", &SC::SetMaxHeight}});
  using BS = TControlBorderSpacing;
  RegisterSizes<BS>("TControlBorderSpacing", {{"Left", &BS::SetLeft},
                                              {"Top", &BS::SetTop},
                                              {"Right", &BS::SetRight},
                                              {"Bottom", &BS::SetBottom},
                                              {"Around", &BS::SetAround}});

  using AS = TAnchorSide;
  RegisterAbstractClass("TAnchorSide", "TPersistent");
  RegisterProperty<AS>("TAnchorSide", "Side", [](AS& X, const TPropertyValue& V) {
    X.SetSide(V.AsEnum<TAnchorSideReference>({{"asrTop", asrTop},
                                              {"asrBottom", asrBottom},
                                              {"asrLeft", asrLeft},
                                              {"asrRight", asrRight},
                                              {"asrCenter", asrCenter}}));
  });
  // Control is a reference, not a value. The reader queues it and calls this lambda only after
  // every object exists, so a control may be anchored to a sibling written further down, and the
  // name Owner gives the root.
  RegisterReference<AS>("TAnchorSide", "Control", [](AS& X, TComponent& AComponent) {
    auto* Control = dynamic_cast<TControl*>(&AComponent);
    // A named component that is not a TControl, such as a non-visual one, cannot serve as an
    // anchor.
    if (Control == nullptr) throw EReadError(AComponent.Name() + " is not a control");
    X.SetControl(Control);
  });

  RegisterAbstractClass("TControl", "TComponent");
  using C = TControl;
  const char* K = "TControl";
  RegisterProperty<C>(K, "Left", [](C& X, const TPropertyValue& V) { X.SetLeft(V.AsInteger()); });
  RegisterProperty<C>(K, "Top", [](C& X, const TPropertyValue& V) { X.SetTop(V.AsInteger()); });
  RegisterProperty<C>(K, "Width", [](C& X, const TPropertyValue& V) { X.SetWidth(V.AsInteger()); });
  RegisterProperty<C>(K, "Height", [](C& X, const TPropertyValue& V) { X.SetHeight(V.AsInteger()); });
  RegisterProperty<C>(K, "ClientWidth",
                      [](C& X, const TPropertyValue& V) { X.SetClientWidth(V.AsInteger()); });
  RegisterProperty<C>(K, "ClientHeight",
                      [](C& X, const TPropertyValue& V) { X.SetClientHeight(V.AsInteger()); });
  RegisterProperty<C>(K, "Visible", [](C& X, const TPropertyValue& V) { X.SetVisible(V.AsBoolean()); });
  RegisterProperty<C>(K, "Enabled", [](C& X, const TPropertyValue& V) { X.SetEnabled(V.AsBoolean()); });
  RegisterProperty<C>(K, "Color", [](C& X, const TPropertyValue& V) { X.SetColor(V.AsColor()); });
  RegisterProperty<C>(K, "ParentColor",
                      [](C& X, const TPropertyValue& V) { X.SetParentColor(V.AsBoolean()); });
  RegisterProperty<C>(K, "ParentFont", [](C& X, const TPropertyValue& V) { X.SetParentFont(V.AsBoolean()); });
  RegisterProperty<C>(K, "AutoSize", [](C& X, const TPropertyValue& V) { X.SetAutoSize(V.AsBoolean()); });
  RegisterProperty<C>(K, "Caption", [](C& X, const TPropertyValue& V) { X.SetCaption(V.AsString()); });
  RegisterProperty<C>(K, "Text", [](C& X, const TPropertyValue& V) { X.SetText(V.AsString()); });
  RegisterProperty<C>(K, "Align", [](C& X, const TPropertyValue& V) {
    X.SetAlign(V.AsEnum<TAlign>({{"alNone", alNone},
                                 {"alTop", alTop},
                                 {"alBottom", alBottom},
                                 {"alLeft", alLeft},
                                 {"alRight", alRight},
                                 {"alClient", alClient},
                                 {"alCustom", alCustom}}));
  });
  // Font is a sub-object, so the line Font = x is refused. A description writes Font.Name or
  // Font.Style instead, and the reader continues the lookup in the TFont entry.
  RegisterSubObject<C>(K, "Font", [](C& X) -> TPersistent& { return X.Font(); });
  RegisterProperty<C>(K, "Cursor", [](C& X, const TPropertyValue& V) { X.SetCursor(ReadCursor(V)); });
  RegisterSubObject<C>(K, "Constraints", [](C& X) -> TPersistent& { return X.Constraints(); });
  RegisterSubObject<C>(K, "BorderSpacing", [](C& X) -> TPersistent& { return X.BorderSpacing(); });
  RegisterProperty<C>(K, "Hint", [](C& X, const TPropertyValue& V) { X.SetHint(V.AsString()); });
  // An event value is a method name. The reader looks it up among the root class's methods,
  // compares its handler type with the one registered for the setter, and passes the bound method
  // to the setter.
  RegisterEvent(K, "OnResize", &C::SetOnResize);
  RegisterEvent(K, "OnShowHint", &C::SetOnShowHint);
  RegisterEvent(K, "OnClick", &C::SetOnClick);
  RegisterEvent(K, "OnDblClick", &C::SetOnDblClick);
  RegisterEvent(K, "OnMouseDown", &C::SetOnMouseDown);
  RegisterEvent(K, "OnMouseMove", &C::SetOnMouseMove);
  RegisterEvent(K, "OnMouseUp", &C::SetOnMouseUp);
  RegisterEvent(K, "OnMouseEnter", &C::SetOnMouseEnter);
  RegisterEvent(K, "OnMouseLeave", &C::SetOnMouseLeave);
  RegisterEvent(K, "OnMouseWheel", &C::SetOnMouseWheel);
  RegisterEvent(K, "OnMouseWheelDown", &C::SetOnMouseWheelDown);
  RegisterEvent(K, "OnMouseWheelUp", &C::SetOnMouseWheelUp);
  RegisterEvent(K, "OnDragDrop", &C::SetOnDragDrop);
  RegisterEvent(K, "OnDragOver", &C::SetOnDragOver);
  RegisterEvent(K, "OnEndDrag", &C::SetOnEndDrag);
  RegisterEvent(K, "OnStartDrag", &C::SetOnStartDrag);
  RegisterEvent(K, "OnStartDock", &C::SetOnStartDock);
  RegisterEvent(K, "OnEndDock", &C::SetOnEndDock);
  RegisterProperty<C>(K, "HelpType", [](C& X, const TPropertyValue& V) {
    X.SetHelpType(V.AsEnum<THelpType>({{"htKeyword", htKeyword}, {"htContext", htContext}}));
  });
  RegisterProperty<C>(K, "HelpKeyword",
                      [](C& X, const TPropertyValue& V) { X.SetHelpKeyword(V.AsString()); });
  RegisterProperty<C>(K, "HelpContext",
                      [](C& X, const TPropertyValue& V) { X.SetHelpContext(V.AsInteger()); });
  // Anchors is a set, so Anchors = [akLeft, akTop] reaches SetAnchors in one call, and an empty []
  // is a valid value.
  RegisterProperty<C>(K, "Anchors", [](C& X, const TPropertyValue& V) {
    X.SetAnchors(V.AsEnumSet<TAnchorKind>(
        {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}}));
  });
  // Each pair gives a property name and the side it stands for. Kind is copied into the closure
  // for the same capture reason as in RegisterSizes. AnchorSideLeft.Control = Label1 therefore
  // reaches AnchorSide(akLeft) and then the TAnchorSide entry above.
  for (const auto& [Name, Kind] :
       {std::pair{"AnchorSideLeft", akLeft}, std::pair{"AnchorSideTop", akTop},
        std::pair{"AnchorSideRight", akRight}, std::pair{"AnchorSideBottom", akBottom}})
    RegisterSubObject<C>(K, Name, [Kind = Kind](C& X) -> TPersistent& { return X.AnchorSide(Kind); });

  // Only a TWinControl can hold controls. The reader parents each child control to its enclosing
  // object and stops if that object is not a TWinControl.
  RegisterAbstractClass("TWinControl", "TControl");
  RegisterProperty<TWinControl>("TWinControl", "TabOrder", [](TWinControl& X, const TPropertyValue& V) {
    X.SetTabOrder(V.AsInteger());
  });
  RegisterProperty<TWinControl>("TWinControl", "TabStop",
                                [](TWinControl& X, const TPropertyValue& V) { X.SetTabStop(V.AsBoolean()); });

  // OnPaint is registered on TGraphicControl, so TLabel and TBevel inherit it, while classes under
  // TWinControl do not.
  RegisterAbstractClass("TGraphicControl", "TControl");
  RegisterEvent("TGraphicControl", "OnPaint", &TGraphicControl::SetOnPaint);
}

// Entries made with RegisterComponentClass are given the type, which lets the registry build the
// object for an object line. The abstract entries only supply inherited names, and CreateChild
// refuses any class whose entry has no factory.
void RegisterTextControls() {
  RegisterComponentClass<TLabel>("TLabel", "TGraphicControl");
  RegisterProperty<TLabel>("TLabel", "Alignment", [](TLabel& X, const TPropertyValue& V) {
    X.SetAlignment(V.AsEnum<TAlignment>(
        {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}}));
  });
  RegisterProperty<TLabel>("TLabel", "Layout", [](TLabel& X, const TPropertyValue& V) {
    X.SetLayout(V.AsEnum<TTextLayout>({{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}}));
  });
  RegisterProperty<TLabel>("TLabel", "WordWrap",
                           [](TLabel& X, const TPropertyValue& V) { X.SetWordWrap(V.AsBoolean()); });
  // TBoundLabel is reached as EditLabel. EditLabel.Caption = 'Name' finds Caption by walking from
  // TBoundLabel through TLabel and TGraphicControl to TControl.
  RegisterAbstractClass("TBoundLabel", "TLabel");

  using E = TCustomEdit;
  RegisterAbstractClass("TCustomEdit", "TWinControl");
  RegisterProperty<E>("TCustomEdit", "EchoMode", [](E& X, const TPropertyValue& V) {
    X.SetEchoMode(
        V.AsEnum<TEchoMode>({{"emNormal", emNormal}, {"emNone", emNone}, {"emPassword", emPassword}}));
  });
  RegisterProperty<E>("TCustomEdit", "PasswordChar",
                      [](E& X, const TPropertyValue& V) { X.SetPasswordChar(V.AsChar()); });
  RegisterProperty<E>("TCustomEdit", "MaxLength",
                      [](E& X, const TPropertyValue& V) { X.SetMaxLength(V.AsInteger()); });
  RegisterProperty<E>("TCustomEdit", "ReadOnly",
                      [](E& X, const TPropertyValue& V) { X.SetReadOnly(V.AsBoolean()); });
  RegisterEvent("TCustomEdit", "OnChange", &E::SetOnChange);
  RegisterComponentClass<TEdit>("TEdit", "TCustomEdit");

  using L = TCustomLabeledEdit;
  RegisterAbstractClass("TCustomLabeledEdit", "TCustomEdit");
  // The getter returns the label that the labeled edit creates in its constructor, so EditLabel
  // properties change that existing label and create no new object.
  RegisterSubObject<L>("TCustomLabeledEdit", "EditLabel", [](L& X) -> TPersistent& { return X.EditLabel(); });
  // SetLabelPosition repositions the label at once, against the edit's bounds at the moment this
  // line is read. Later bounds changes move the label again through BoundsChanged.
  RegisterProperty<L>("TCustomLabeledEdit", "LabelPosition", [](L& X, const TPropertyValue& V) {
    X.SetLabelPosition(V.AsEnum<TLabelPosition>(
        {{"lpAbove", lpAbove}, {"lpBelow", lpBelow}, {"lpLeft", lpLeft}, {"lpRight", lpRight}}));
  });
  // The spacing goes through AsInteger rather than ReadSize, so any integer reaches
  // SetLabelSpacing. DoPositionLabel then clamps the resulting position to the 32-bit range.
  RegisterProperty<L>("TCustomLabeledEdit", "LabelSpacing",
                      [](L& X, const TPropertyValue& V) { X.SetLabelSpacing(V.AsInteger()); });
  RegisterComponentClass<TLabeledEdit>("TLabeledEdit", "TCustomLabeledEdit");

  RegisterComponentClass<TBevel>("TBevel", "TGraphicControl");
  // Shape, Style and the form's BorderStyle all use the bs prefix, but each property has its own
  // table. So bsBox is valid only for Shape, bsLowered only for Style, and bsSizeable only for
  // BorderStyle.
  RegisterProperty<TBevel>("TBevel", "Shape", [](TBevel& X, const TPropertyValue& V) {
    X.SetShape(V.AsEnum<TBevelShape>({{"bsBox", bsBox},
                                      {"bsFrame", bsFrame},
                                      {"bsTopLine", bsTopLine},
                                      {"bsBottomLine", bsBottomLine},
                                      {"bsLeftLine", bsLeftLine},
                                      {"bsRightLine", bsRightLine},
                                      {"bsSpacer", bsSpacer}}));
  });
  RegisterProperty<TBevel>("TBevel", "Style", [](TBevel& X, const TPropertyValue& V) {
    X.SetStyle(V.AsEnum<TBevelStyle>({{"bsLowered", bsLowered}, {"bsRaised", bsRaised}}));
  });
}

void RegisterFormProperties() {
  using F = TForm;
  const char* K = "TForm";
  // TForm can stay abstract because the reader never creates the root. It fills the object passed
  // in, whose own class entry must have this one among its parents to use these names.
  RegisterAbstractClass(K, "TWinControl");
  RegisterProperty<F>(K, "BorderStyle", [](F& X, const TPropertyValue& V) {
    X.SetBorderStyle(V.AsEnum<TFormBorderStyle>({{"bsNone", bsNone},
                                                 {"bsSingle", bsSingle},
                                                 {"bsSizeable", bsSizeable},
                                                 {"bsDialog", bsDialog},
                                                 {"bsToolWindow", bsToolWindow},
                                                 {"bsSizeToolWin", bsSizeToolWin}}));
  });
  RegisterProperty<F>(K, "BorderIcons", [](F& X, const TPropertyValue& V) {
    X.SetBorderIcons(V.AsEnumSet<TBorderIcon>({{"biSystemMenu", biSystemMenu},
                                               {"biMinimize", biMinimize},
                                               {"biMaximize", biMaximize},
                                               {"biHelp", biHelp}}));
  });
  RegisterProperty<F>(K, "Position", [](F& X, const TPropertyValue& V) {
    X.SetPosition(V.AsEnum<TPosition>({{"poDesigned", poDesigned},
                                       {"poDefault", poDefault},
                                       {"poDefaultPosOnly", poDefaultPosOnly},
                                       {"poDefaultSizeOnly", poDefaultSizeOnly},
                                       {"poScreenCenter", poScreenCenter},
                                       {"poDesktopCenter", poDesktopCenter},
                                       {"poMainFormCenter", poMainFormCenter},
                                       {"poOwnerFormCenter", poOwnerFormCenter},
                                       {"poWorkAreaCenter", poWorkAreaCenter}}));
  });
  // A density of zero or less is refused here, before SetDesignTimePPI sees it, so DesignTimePPI =
  // 0 fails with this message and the description's line.
  RegisterProperty<F>(K, "DesignTimePPI", [](F& X, const TPropertyValue& V) {
    const int32_t PPI = V.AsInteger();
    if (PPI <= 0) throw EReadError("the design density must be positive, found " + std::to_string(PPI));
    X.SetDesignTimePPI(PPI);
  });
  RegisterProperty<F>(K, "Scaled", [](F& X, const TPropertyValue& V) { X.SetScaled(V.AsBoolean()); });
  // OnCreate and OnDestroy bind like any other event: the value must name a method of the root
  // class with the matching handler type.
  RegisterEvent(K, "OnCreate", &F::SetOnCreate);
  RegisterEvent(K, "OnDestroy", &F::SetOnDestroy);
}

}  // namespace

// Registers the base classes first, then the text controls and the bevel, then the form. A class
// registered by none of these is reported by the reader as not registered or unknown.
void formregistry::RegisterPlatformClasses() {
  RegisterControlProperties();
  RegisterTextControls();
  RegisterFormProperties();
}
