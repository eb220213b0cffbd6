#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace dx::kit {

/// One chapter of the user guide: its title, the windows (objectNames) whose
/// F1 opens it, and its text (Markdown).
struct GuideChapter {
    QString title;
    QStringList windows;
    QString text;
};

/// The guide split into chapters at its "## " headings; a line
/// "<!-- logi: NAME NAME -->" under a heading names the chapter's windows
/// and is no part of its text. What stands before the first chapter is the
/// first chapter, "Par rokasgrāmatu".
std::vector<GuideChapter> ReadGuide(const QString& markdown);

/// The guide shipped with the program.
const std::vector<GuideChapter>& Guide();

/// The chapter whose windows name `window`, or -1.
int ChapterOf(const std::vector<GuideChapter>& chapters, const QString& window);

/// The chapters whose title or text holds `text` (case and Latvian letters'
/// marks as typed), in order.
std::vector<int> ChaptersHolding(const std::vector<GuideChapter>& chapters, const QString& text);

/// "Palīdzība": the guide's contents, a search over it and a chapter's text.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void ShowChapter(int index);
    int CurrentChapter() const { return m_current; }
    /// Lists only the chapters holding `text` and marks it in the one shown.
    void Search(const QString& text);

private:
    void fillContents(const std::vector<int>& chapters);

    QLineEdit* edMeklet;
    QListWidget* lbSaturs;
    QTextBrowser* tbTeksts;
    int m_current = -1;
};

/// Opens the help window (one for the program, beside the window it was
/// asked from) on the chapter of `window`, or on the contents' start when
/// the guide has none for it.
HelpWindow* ShowHelp(QWidget* from, const QString& window);

}  // namespace dx::kit
