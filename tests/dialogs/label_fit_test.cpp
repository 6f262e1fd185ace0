// Every text a window puts into a label, a button or a check box fits the
// box it is given, in every language: each window is built for real on the
// offscreen platform (the club windows against the real braxo-club), and each
// text is measured with the widget's own font against the room its box
// leaves for it. A text wider than its room would be cut or elided on a
// player's screen. The texts the windows paint into their pictures are
// measured in tests/i18n/text_fit_test.cpp.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/EveryWindow.h"
#include "i18n/Language.h"

namespace braxo {
namespace {

using dialogs_test::WindowCase;
using dialogs_test::WindowCases;
using dialogs_test::Windows;

// The plain text a label shows (a rich label's markup taken off), one line
// per entry.
QStringList ShownLines(const QString& text) {
  QString plain = text;
  if (Qt::mightBeRichText(text)) {
    QTextDocument document;
    document.setHtml(text);
    plain = document.toPlainText();
  }
  plain.remove(QChar('&'));  // mnemonics are drawn as an underline, not a character
  return plain.split(QChar('\n'));
}

// The rectangle a button's style leaves for its text.
QRect ButtonTextRoom(QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (auto* box = qobject_cast<QCheckBox*>(&button))
    return button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  if (qobject_cast<SkinnedButton*>(&button) != nullptr) return button.rect();
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// Each text of `window` that is wider (or, wrapped, taller) than its room,
// as "object: text (width > room)".
std::vector<std::string> CutTexts(QWidget& window) {
  std::vector<std::string> cut;
  int measured = 0;
  const auto check = [&](QWidget& widget, const QString& text, const QRect& room, bool wraps) {
    if (text.trimmed().isEmpty()) return;
    ++measured;
    widget.ensurePolished();
    const QFontMetrics metrics(widget.font());
    const QStringList lines = ShownLines(text);
    const QString joined = lines.join(QChar('\n'));
    QSize need;
    if (wraps) {
      const QRect wrapped =
          metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, joined);
      need = wrapped.size();
      // A single word wider than the box is cut even when the label wraps.
      for (const QString& word : joined.split(QRegularExpression(QStringLiteral("\\s+"))))
        need.setWidth(std::max(need.width(), metrics.horizontalAdvance(word)));
    } else {
      for (const QString& line : lines)
        need.setWidth(std::max(need.width(), metrics.horizontalAdvance(line)));
      need.setHeight(metrics.height() * static_cast<int>(lines.size()));
    }
    // Wrapped texts must also keep to the box's height; one line may use the
    // font's whole height even when its box is a pixel or two lower, as Qt
    // still draws it whole.
    const bool too_tall = wraps && lines.size() >= 1 && need.height() > room.height() &&
                          need.height() > metrics.height();
    if (need.width() > room.width() || too_tall) {
      cut.push_back(widget.metaObject()->className() + std::string(" \"") + joined.toStdString() +
                    "\" needs " + std::to_string(need.width()) + "x" +
                    std::to_string(need.height()) + ", has " + std::to_string(room.width()) + "x" +
                    std::to_string(room.height()));
    }
  };
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->pixmap().isNull() || label->movie() != nullptr) continue;
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    if (label->indent() > 0) room.setLeft(room.left() + label->indent());
    check(*label, label->text(), room, label->wordWrap());
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
    check(*button, button->text(), ButtonTextRoom(*button), false);
  if (measured == 0) cut.push_back("no text measured: the window was not filled");
  return cut;
}

struct FitCase {
  WindowCase window;
  int language;
};

std::vector<FitCase> FitCases() {
  std::vector<FitCase> cases;
  for (const WindowCase& window : WindowCases())
    for (int language = 0; language < kLanguageCount; ++language)
      cases.push_back({window, language});
  return cases;
}

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.window.name << " in " << Language(c.language).english_name;
}

using LabelFit = dialogs_test::WindowWorldSuite<FitCase>;

TEST_P(LabelFit, Fits) {
  const FitCase& c = GetParam();
  world_->language().Set(c.language);
  Windows windows;
  c.window.open(*world_, c.language, windows);
  ASSERT_FALSE(windows.empty());
  for (auto& window : windows) {
    for (const std::string& cut : CutTexts(*window)) ADD_FAILURE() << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LabelFit, ::testing::ValuesIn(FitCases()),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           return std::string(info.param.window.name) + "_" +
                                  std::string(Language(info.param.language).code);
                         });

}  // namespace
}  // namespace braxo
