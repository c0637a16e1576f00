// Run in every frame at its creation: reports the frame's address on the
// console once it has loaded, behind the program's secret, which the program
// writes in for the word in capitals. The top-level document is reported from loadFinished; only
// frames report here. A frame's load event fires before its parent's, so
// frames report before the document that holds them.
(function () {
    if (window.top === window)
        return;
    var report = function () { console.log('SECRET ' + window.location.href); };
    if (document.readyState === 'complete')
        report();
    else
        window.addEventListener('load', report, { once: true });
})();
