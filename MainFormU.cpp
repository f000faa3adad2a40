#include "MainFormU.h"

#include <string>

#include "formreader.h"

TMainForm* MainForm = nullptr;

void TMainForm::FormCreate(TObject* /*Sender*/) {
  // Nothing to scan until all four entries are filled in.
  BarcodeQR1->SetVisible(false);
}

void TMainForm::txtProjectNameChange(TObject* /*Sender*/) { FillQr(); }

void TMainForm::txtPublicIpAddressChange(TObject* /*Sender*/) { FillQr(); }

void TMainForm::txtKestroPasswordChange(TObject* /*Sender*/) { FillQr(); }

void TMainForm::txtKestroUsernameChange(TObject* /*Sender*/) { FillQr(); }

void TMainForm::FillQr() {
  std::string qrData;

  // A text of blanks counts as filled in.
  BarcodeQR1->SetVisible(txtPublicIpAddress->Text() != EmptyStr && txtSqlUsername->Text() != EmptyStr &&
                         txtSqlPassword->Text() != EmptyStr && txtProjectName->Text() != EmptyStr);

  // The order the mobile app reads: ip, project, user, password. Taken as typed, a "|" inside an
  // entry included; the text stays current while the control is hidden.
  qrData = txtPublicIpAddress->Text() + "|" + txtProjectName->Text() + "|" + txtSqlUsername->Text() + "|" +
           txtSqlPassword->Text();
  BarcodeQR1->SetText(qrData);
}

namespace {

// What the form reader may bind by name: the published fields and methods of TMainForm.
void RegisterMainForm() {
  const std::string form = "TMainForm";
  RegisterAbstractClass(form, "TForm");
  RegisterField(form, "BarcodeQR1", &TMainForm::BarcodeQR1);
  RegisterField(form, "Bevel1", &TMainForm::Bevel1);
  RegisterField(form, "Label1", &TMainForm::Label1);
  RegisterField(form, "txtProjectName", &TMainForm::txtProjectName);
  RegisterField(form, "txtSqlPassword", &TMainForm::txtSqlPassword);
  RegisterField(form, "txtSqlUsername", &TMainForm::txtSqlUsername);
  RegisterField(form, "txtPublicIpAddress", &TMainForm::txtPublicIpAddress);
  RegisterMethod(form, "FormCreate", &TMainForm::FormCreate);
  RegisterMethod(form, "txtProjectNameChange", &TMainForm::txtProjectNameChange);
  RegisterMethod(form, "txtPublicIpAddressChange", &TMainForm::txtPublicIpAddressChange);
  RegisterMethod(form, "txtKestroPasswordChange", &TMainForm::txtKestroPasswordChange);
  RegisterMethod(form, "txtKestroUsernameChange", &TMainForm::txtKestroUsernameChange);
}

[[maybe_unused]] const bool kMainFormRegistered = (RegisterMainForm(), true);

}  // namespace
