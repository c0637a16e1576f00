// Run in every frame at its creation: marks the frame as the one worked in
// (window.__qqfWorkedFrame on the top window). Only real input counts. A
// frame of another origin can't reach the top document and is not kept; the
// frame before it stays the one to go back to.
(function () {
    var mark = function (event) {
        if (!event.isTrusted || (event.type === 'keydown' && event.key === 'Tab'))
            return;
        try {
            window.top.__qqfWorkedFrame = window;
        } catch (e) {
        }
    };
    window.addEventListener('pointerdown', mark, true);
    window.addEventListener('keydown', mark, true);
})();
