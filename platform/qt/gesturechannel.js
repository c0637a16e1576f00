// Run in every frame at its creation: reports a click of the user's on the
// console with the frame's origin, behind the program's secret, which the
// program writes in for the word in capitals. On the window, capturing, before any listener of the
// page: a page cannot stop the report. The origin of an empty or inline
// frame is its maker's. Enter on a link or a button is a click as well.
(function () {
    var report = function (event) {
        if (event.isTrusted)
            console.log('SECRET ' + self.origin);
    };
    window.addEventListener('click', report, true);
    window.addEventListener('auxclick', report, true);
})();
