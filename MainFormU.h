// The setup window: four labelled entries whose "|"-joined text the QR Code control shows once all
// four are filled in.
#pragma once

#include "extctrls.h"
#include "forms.h"
#include "stdctrls.h"
#include "ubarcodes.h"

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {}

  // Published: bound by name to the controls of the stored description (MainFormU.form).
  TBarcodeQR* BarcodeQR1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabeledEdit* txtProjectName = nullptr;
  TLabeledEdit* txtSqlPassword = nullptr;
  TLabeledEdit* txtSqlUsername = nullptr;
  TLabeledEdit* txtPublicIpAddress = nullptr;

  // Published: bound by name as event handlers.
  void FormCreate(TObject* Sender);
  void txtProjectNameChange(TObject* Sender);
  void txtPublicIpAddressChange(TObject* Sender);
  void txtKestroPasswordChange(TObject* Sender);
  void txtKestroUsernameChange(TObject* Sender);

 private:
  void FillQr();
};

extern TMainForm* MainForm;
