// Modal dialog built from a dialog template, with data exchange between members and controls.
#pragma once

#include <QDialog>
#include <QFrame>
#include <map>
#include <vector>

#include "dialogs/DialogUnits.h"
#include "res/DialogTemplates.h"
#include "res/Resource.h"
#include "res/Types.h"

class CDataExchange;
class QAbstractButton;
class QButtonGroup;

// A colour swatch: the colour inside a one-pixel black outline, within the frame's edge.
// Until a colour is painted it shows its frame only.
class CSwatch : public QFrame {
  Q_OBJECT
 public:
  // wholeRect: the outline takes the control's own edge (a black frame); otherwise the swatch
  // lies inside the frame's edge.
  CSwatch(QWidget* parent, bool wholeRect) : QFrame(parent), m_bWholeRect(wholeRect) {}
  void SetColor(COLORREF cr);
  COLORREF GetColor() const { return m_cr; }
  bool HasColor() const { return m_bHasColor; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool m_bWholeRect;
  COLORREF m_cr = 0;
  bool m_bHasColor = false;
};

class CDialog : public QDialog {
  Q_OBJECT
 public:
  // Built with its resource number; no parent: the dialog is application-modal.
  explicit CDialog(UINT nIDTemplate, QWidget* pParentWnd = nullptr);
  ~CDialog() override;

  // Builds and initialises the dialog, runs it modally; IDOK or IDCANCEL.
  virtual int DoModal();
  // Builds the controls and fills them from the members (once); DoModal calls it. Lets a
  // caller drive the dialog without a modal loop. False when the template is unknown.
  bool Create();
  // TRUE: controls to members with validation; FALSE: members to controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  void EndDialog(int nResult);
  // The control of that id, or null.
  QWidget* GetDlgItem(int nID) const;
  // Clicks OK or Cancel as the user would.
  void PressOK();
  void PressCancel();
  // The result of EndDialog once the dialog has ended, else 0.
  int GetEndResult() const { return m_nEndResult; }
  UINT GetTemplateID() const { return m_nIDTemplate; }

  // Dialog units to pixels through the dialog font's average character size.
  int DialogUnitsToPixelsX(int du) const { return m_units.ToPixelsX(du); }
  int DialogUnitsToPixelsY(int du) const { return m_units.ToPixelsY(du); }
  // The buttons of the radio group that starts at nFirstID, in order.
  std::vector<QAbstractButton*> GetRadioGroup(int nFirstID) const;
  QButtonGroup* GetButtonGroup(int nFirstID) const;

  virtual void OnOK();
  virtual void OnCancel();

  // Enter, Esc and the close box end in OnOK and OnCancel.
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

 protected:
  // Fills the controls from the members and puts the focus on the first tab stop.
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* pDX) {}
  // A click on a push button other than OK and Cancel.
  virtual void OnCommand(int nID) {}
  // Shows the colour in the swatch control of that id at once.
  void PaintSwatch(int nID, COLORREF cr);
  // The colour chooser opened on cr; on OK its colour goes into cr and the swatch nID.
  void ChooseSwatchColor(int nID, COLORREF& cr);

 private:
  void BuildControls(const DlgTemplate& t);

  UINT m_nIDTemplate;
  bool m_bCreated = false;
  int m_nEndResult = 0;
  CDialogUnits m_units;
  std::map<int, QWidget*> m_items;
  std::vector<QWidget*> m_tabOrder;  // controls that take the focus, in template order
  std::map<int, QButtonGroup*> m_groups;
  std::map<int, std::vector<QAbstractButton*>> m_radioGroups;
};
