// What the program's page scripts share. Joined in front of the list reader
// (listreader.js) and the group panel's reader (grouppanel.js); both run in
// the program's isolated world of the top-level document, where the page's
// own scripts see nothing of them.
//
// What the scripts keep on `window` (the isolated world's, of the top-level
// document unless said otherwise), and who reads it:
//   __qqfPage          this file's helpers; written each time a reader is
//                      sent with it, read by both readers.
//   __qqfWorkedFrame   the window (top or a frame) the user last pressed a
//                      key or a button in. Written by workedframe.js, run in
//                      every frame, on its top window; by grouppanel.js when
//                      a group it opened has loaded (that group's frame).
//                      Read by both readers (that frame is looked in first)
//                      and by workedframe-focus.js, which focuses it.
//   __qqfGroupPanel    grouppanel.js's commands (read, open, poll, abandon);
//                      installed once per document, then called by
//                      grouppanel-run.js.
//   __qqfGroupOpening  the group grouppanel.js is opening; its own.
//   __qqfListReading   the reading listreader.js started; its poll() and
//                      cancel() are called by listreader-poll.js and
//                      listreader-cancel.js.
//   __qqfRowShape      what a row of the last list read looked like, so that
//                      a list of one is found again; listreader.js's own.
// framereportchannel.js and gesturechannel.js keep nothing: they report on
// the console, behind the program's secret. clearstorage.js keeps nothing
// either.
window.__qqfPage = (function () {
    'use strict';

    // An address alone in its element; "<...>" around it and a trailing
    // " (N)" (the friend has N addresses) may be drawn with it.
    var ADDRESS = /^<?[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+>?(?:\s*[(（]\d+[)）])?$/;
    // A group panel's entry: a name and its member count, "我的好友(3)".
    var ENTRY = /^(\S(?:[^\n]*\S)?)\s*[(（]\s*(\d+)\s*[)）]$/;
    // Elements whose text is never drawn as text of the page.
    var NO_TEXT = { SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, TEXTAREA: 1, SELECT: 1,
                    OPTION: 1 };
    // Words of a class that mark the open entry of a panel, the current page.
    var OPEN_WORDS = { on: 1, cur: 1, current: 1, active: 1, selected: 1, select: 1, sel: 1,
                       checked: 1, focus: 1, focused: 1 };

    function clean(text) {
        return (text || '').replace(/[ \t\r\n\u00a0]+/g, function (run) {
            return /[\r\n]/.test(run) ? '\n' : run;
        }).trim();
    }

    function viewOf(node) {
        return (node.ownerDocument || node).defaultView;
    }

    function drawn(el) {
        if (!el.getClientRects().length)
            return false;
        var style = viewOf(el).getComputedStyle(el);
        return style.visibility !== 'hidden' && style.visibility !== 'collapse';
    }

    // The words of an element's class: "group-item is_on" is group, item, is
    // and on.
    function words(el) {
        var list = [];
        var name = typeof el.className === 'string' ? el.className : '';
        name.split(/\s+/).forEach(function (token) {
            token.toLowerCase().split(/[-_]+/).forEach(function (word) {
                if (word)
                    list.push(word);
            });
        });
        return list;
    }

    function hasWord(el, set) {
        return words(el).some(function (word) { return set[word] === 1; });
    }

    // Whether an entry (or a page number) is marked as the open one, by its
    // class or the class of an element around it, or as the page's tools
    // mark it.
    function isOpen(el) {
        for (var e = el, up = 0; e && up < 3; e = e.parentElement, ++up) {
            if (hasWord(e, OPEN_WORDS) || e.getAttribute('aria-selected') === 'true'
                || (e.hasAttribute('aria-current') && e.getAttribute('aria-current') !== 'false'))
                return true;
        }
        return false;
    }

    // The windows of the page whose documents can be read (the page's own
    // site), the top first and then its frames in the order of the tree,
    // each with its path of frame indices from the top: '' for the top, '1',
    // '0/2'. A frame of another site is passed through: a frame in it may be
    // the page's own again.
    function windows() {
        var list = [];
        var walk = function (win, path) {
            var readable = false;
            try {
                readable = !!win.document;
            } catch (e) {
            }
            if (readable)
                list.push({ win: win, path: path });
            var frames;
            try {
                frames = win.frames;
            } catch (e) {
                return;
            }
            for (var i = 0; i < frames.length; ++i)
                walk(frames[i], path ? path + '/' + i : String(i));
        };
        walk(window, '');
        return list;
    }

    // The windows to look in, of `all` (as windows() gives them): the frame
    // worked in first, then the other frames, the top-level document last.
    // A hidden frame shows nothing and is left out.
    function readingOrder(all) {
        var worked = window.__qqfWorkedFrame;
        var list = all.slice(1).concat(all.slice(0, 1)).filter(function (w) {
            try {
                var frame = w.win.frameElement;
                return !frame || drawn(frame);
            } catch (e) {
                return false;
            }
        });
        // Sorting keeps the order of the others.
        list.sort(function (a, b) { return (b.win === worked) - (a.win === worked); });
        return list;
    }

    return { ADDRESS: ADDRESS, ENTRY: ENTRY, NO_TEXT: NO_TEXT, OPEN_WORDS: OPEN_WORDS,
             clean: clean, viewOf: viewOf, drawn: drawn, words: words, hasWord: hasWord,
             isOpen: isOpen, windows: windows, readingOrder: readingOrder };
})();
