// Gives the frame worked in the focus again. The frame's window proxy
// outlives the documents it shows, so a frame that loaded another page since
// is still the same frame.
(function () {
    var frame = window.__qqfWorkedFrame;
    if (!frame || frame.closed)
        return false;
    try {
        frame.focus();
        return true;
    } catch (e) {
        return false;
    }
})()
