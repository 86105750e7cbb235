/*
 * Builds the main frame's toolbar and status bar and keeps their buttons and panes addressable by
 * command number or index. A toolbar button carries its command in its action's data; a click
 * passes it to the frame, which also filters the button's events to show prompts. The status bar
 * keeps a record per pane beside its label, and later calls change both.
 */
#include "platform/ControlBars.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "platform/MdiFrame.h"
#include "res/Strings.h"

// Must run before LoadToolBar, whose buttons send their commands to the frame stored here and use
// it as event filter.
bool CToolBar::Create(CMDIFrameWnd* pParent, UINT nID) {
  m_pFrame = pParent;
  setObjectName(QStringLiteral("ToolBar%1").arg(nID));
  setParent(pParent);
  setAllowedAreas(Qt::AllToolBarAreas);
  setMovable(true);
  setFloatable(true);
  pParent->addToolBar(Qt::TopToolBarArea, this);
  return true;
}

bool CToolBar::LoadToolBar(const QString& stripPath, QSize imageSize, QRgb faceColour,
                           const std::vector<UINT>& buttons) {
  QImage strip(stripPath);
  if (strip.isNull()) return false;
  // The format needs an alpha channel, or the face pixels could not be made transparent below.
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  setIconSize(imageSize);
  int nImage = 0;
  for (UINT nID : buttons) {
    // A separator uses up no image: with 16-pixel images, buttons {A, 0, B} take B from x = 16.
    if (nID == 0) {
      addSeparator();
      continue;
    }
    QImage image = strip.copy(nImage * imageSize.width(), 0, imageSize.width(), imageSize.height());
    ++nImage;
    // Alpha is masked out of the comparison, so only the colour decides; the value 0 written is
    // fully transparent.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (faceColour & 0xFFFFFF)) image.setPixel(x, y, 0);
    // No text: a button without a tooltip string shows no tooltip at all.
    auto* a = new QAction(QIcon(QPixmap::fromImage(image)), QString(), this);
    a->setData(nID);
    a->setToolTip(QString::fromStdString(GetCommandTooltip(nID)));
    connect(a, &QAction::triggered, this, [this, nID] { m_pFrame->SendCommand(nID); });
    addAction(a);
    // The frame shows the button's prompt while the pointer is over it.
    if (QWidget* w = widgetForAction(a)) {
      // The frame's eventFilter reads this property to recognise a button and find its prompt.
      w->setProperty("vorlButton", nID);
      w->installEventFilter(m_pFrame);
    }
  }
  // False also for a list of separators alone.
  return nImage > 0;
}

std::vector<UINT> CToolBar::GetButtonIDs() const {
  std::vector<UINT> ids;
  for (QAction* a : actions())
    if (!a->isSeparator()) ids.push_back(a->data().toUInt());
  return ids;
}

// Separators must be skipped: their empty data converts to 0, so a search for 0 would find one.
QAction* CToolBar::FindButton(UINT nID) const {
  for (QAction* a : actions())
    if (!a->isSeparator() && a->data().toUInt() == nID) return a;
  return nullptr;
}

bool CStatusBar::Create(CMDIFrameWnd* pParent, UINT nID) {
  setObjectName(QStringLiteral("StatusBar%1").arg(nID));
  pParent->setStatusBar(this);
  return true;
}

bool CStatusBar::SetIndicators(const UINT* pIDs, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    Pane pane;
    pane.nID = pIDs[i];
    pane.pLabel = new QLabel(this);
    pane.pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane.pLabel->setContentsMargins(2, 0, 2, 0);
    if (pane.nID != 0) {
      const char* psz = LoadResString(pane.nID);
      // A missing string stops here; panes added before it stay.
      if (!psz) return false;
      const QString text = QString::fromUtf8(psz);
      const QMargins m = pane.pLabel->contentsMargins();
      // Text 40 wide with a frame width of 1 gives 40 + 2 + 2 + 2 + 2 = 48.
      pane.cxWidth = pane.pLabel->fontMetrics().horizontalAdvance(text) + m.left() + m.right() +
                     2 * pane.pLabel->frameWidth() + 2;
      pane.pLabel->setText(text);
      pane.pLabel->setFixedWidth(pane.cxWidth);
      addPermanentWidget(pane.pLabel);
    } else {
      // The message pane; temporary messages of the bar cover it.
      addWidget(pane.pLabel, 1);
    }
    m_panes.push_back(pane);
  }
  return true;
}

// The index must be valid here and in SetPaneInfo; the text functions check theirs.
void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  const Pane& p = m_panes[std::size_t(nIndex)];
  nID = p.nID;
  nStyle = p.nStyle;
  cxWidth = p.cxWidth;
}

// The identifier is only recorded; the label keeps its text.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  Pane& p = m_panes[std::size_t(nIndex)];
  p.nID = nID;
  p.nStyle = nStyle;
  p.cxWidth = cxWidth;
  if (nStyle & SBPS_STRETCH) {
    // Takes the width the others leave, whatever its text: a long prompt is cut, it does not
    // push the value panes away.
    p.pLabel->setMinimumWidth(cxWidth);
    // Lifts the maximum that an earlier setFixedWidth left, which would stop the pane from
    // stretching.
    p.pLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    p.pLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  } else {
    p.pLabel->setFixedWidth(cxWidth);
  }
}

void CStatusBar::SetPaneText(int nIndex, const CString& text) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  const QString t = QString::fromStdString(text);
  if (m_panes[std::size_t(nIndex)].pLabel->text() != t) m_panes[std::size_t(nIndex)].pLabel->setText(t);
}

CString CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return {};
  return m_panes[std::size_t(nIndex)].pLabel->text().toStdString();
}
