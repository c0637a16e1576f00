#pragma once

#include <QLabel>

namespace qqf {

// A one-line label for text that may run longer than the room it gets (a
// download's file name and folder): what does not fit gives way in the
// middle to "…", so that the beginning and the end stay readable, and the
// whole text is in the tooltip. It asks for the whole text's width and makes
// do with a few characters'. The text shows as plain text.
class ElidedLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setWholeText(const QString &text);
    QString wholeText() const { return m_wholeText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showWhatFits();

    QString m_wholeText;
};

} // namespace qqf
