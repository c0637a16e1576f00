/*
 * Keeps the last visibility and tooltip set for each of two pictures in public fields, where a
 * test reads them back; both start hidden, and nothing is logged.
 */
#pragma once

#include "app/sessiontracker.h"

namespace qqf::test {

class FakePictures final : public LogoutPictures
{
public:
    void setImage1Visible(bool visible) override { image1Visible = visible; }
    void setImage2Visible(bool visible) override { image2Visible = visible; }
    void setImage1ToolTip(const QString &toolTip) override { image1ToolTip = toolTip; }
    void setImage2ToolTip(const QString &toolTip) override { image2ToolTip = toolTip; }
    bool image1Visible = false;
    bool image2Visible = false;
    QString image1ToolTip;
    QString image2ToolTip;
};

} // namespace qqf::test
