// Reads an address book's panel of QQ-friend groups and opens its groups one
// at a time, as clicks on them would. Runs in an isolated world of the
// top-level document, as the list reader does: the page's scripts neither see
// it nor change what it finds.
//
// Installed once per document (after pagecommon.js) as
// window.__qqfGroupPanel; the program then calls its run(command, entry),
// where command is one of
//   'read'         the panel's entries: [{name, count, address, frame, index,
//                  skipped}]
//   'open', entry  starts opening the entry; 'opening', or 'gone'
//   'poll'         'loaded' once the group's list is there, else 'opening'
//                  ('gone' when nothing is being opened)
//   'abandon'      stops a group that did not load
window.__qqfGroupPanel = (function (page) {
    'use strict';

    var ENTRY = page.ENTRY;
    var ADDRESS = page.ADDRESS;
    var NO_TEXT = page.NO_TEXT;
    var clean = page.clean;
    var viewOf = page.viewOf;
    var drawn = page.drawn;
    var isOpen = page.isOpen;
    var windows = page.windows;

    var HEADINGS = { 'QQ好友': 1, 'QQ网友': 1 };
    // How long a page that draws the list itself must have been still.
    var QUIET_MS = 150;
    var EMPTY_QUIET_MS = 500;

    function windowAt(path) {
        var win = window;
        if (!path)
            return win;
        var steps = path.split('/');
        for (var i = 0; i < steps.length; ++i) {
            try {
                win = win.frames[Number(steps[i])];
            } catch (e) {
                return null;
            }
            if (!win)
                return null;
        }
        return win;
    }

    function pathOf(win, all) {
        for (var i = 0; i < all.length; ++i) {
            if (all[i].win === win)
                return all[i].path;
        }
        return null;
    }

    // The entry element a text belongs to: the nearest element around it
    // (up to three levels) whose whole text is a name and a count, and that
    // holds no such element of its own (the panel around several entries).
    // An entry whose text holds "@" or runs past 80 characters may be a row
    // of a list ("张三 1@qq.com (2)"): it is skipped, never opened.
    function entryOf(node) {
        for (var el = node.parentElement, up = 0; el && up < 3; el = el.parentElement, ++up) {
            var text = clean(el.textContent);
            if (!ENTRY.test(text))
                continue;
            var inner = el.getElementsByTagName('*');
            for (var i = 0; i < inner.length; ++i) {
                if (ENTRY.test(clean(inner[i].textContent)))
                    return null;
            }
            return { el: el, skipped: text.length > 80 || text.indexOf('@') >= 0 };
        }
        return null;
    }

    // The entries under the panel's heading, in the order drawn: they follow
    // the heading one after the other, and end where other text begins (the
    // next heading, the list).
    function panelIn(doc) {
        var root = doc.body || doc.documentElement;
        if (!root)
            return [];
        var walker = doc.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        var heading = false;
        var entries = [];
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (!/\S/.test(node.data))
                continue;
            var parent = node.parentElement;
            if (!parent || NO_TEXT[parent.tagName] === 1 || !drawn(parent))
                continue;
            var isHeading = HEADINGS[clean(node.data)] === 1 && clean(parent.textContent) === clean(node.data);
            if (!heading) {
                heading = isHeading;
                continue;
            }
            var found = entryOf(node);
            if (found) {
                var last = entries[entries.length - 1];
                if (!last || last.el !== found.el)
                    entries.push(found);
                continue;
            }
            if (entries.length)
                break;
            // Something else right after the heading: not the panel's.
            heading = isHeading;
        }
        return entries;
    }

    function linkOf(el) {
        return (el.closest && el.closest('a[href]')) || el.querySelector('a[href]');
    }

    // The window a link loads into: its target, the document's base target,
    // or its own. A target that opens a window of its own is taken as its own.
    function targetOf(link, all) {
        var own = viewOf(link);
        var base = link.ownerDocument.querySelector('base[target]');
        var target = link.getAttribute('target') || (base ? base.getAttribute('target') : '') || '';
        var special = target.toLowerCase();
        if (!target || special === '_self' || special === '_blank')
            return own;
        if (special === '_top')
            return window;
        if (special === '_parent')
            return own.parent;
        for (var i = 0; i < all.length; ++i) {
            try {
                if (all[i].win.name === target)
                    return all[i].win;
            } catch (e) {
            }
        }
        return own;
    }

    function describe(entry, index, doc, all) {
        var el = entry.el;
        var match = ENTRY.exec(clean(el.textContent));
        var item = { name: match[1], count: Number(match[2]), address: '', frame: '', index: index,
                     skipped: entry.skipped };
        var link = linkOf(el);
        var url = null;
        try {
            url = link ? new URL(link.href) : null;
        } catch (e) {
        }
        var target = link ? targetOf(link, all) : null;
        var here = viewOf(doc);
        // "#", "#/g/2" or the page's own address and a fragment: loading it
        // loads nothing, the page's handler of the click opens the group.
        var targetUrl = '';
        try {
            targetUrl = target ? String(target.document.URL) : '';
        } catch (e) {
        }
        var samePage = url && url.href.indexOf('#') >= 0
            && url.href.split('#')[0] === targetUrl.split('#')[0];
        var targetPath = target ? pathOf(target, all) : null;
        if (url && (url.protocol === 'http:' || url.protocol === 'https:') && !samePage
            && targetPath !== null) {
            item.address = url.href;
            item.frame = targetPath;
        } else {
            // A script's link, a place in the same page: a click opens it.
            item.frame = pathOf(here, all) || '';
        }
        return item;
    }

    function read() {
        var all = windows();
        var list = page.readingOrder(all);
        for (var i = 0; i < list.length; ++i) {
            var doc = list[i].win.document;
            var entries = panelIn(doc);
            if (entries.length)
                return entries.map(function (e, index) { return describe(e, index, doc, all); });
        }
        return [];
    }

    function addressesIn(doc) {
        var found = [];
        var root = doc.body || doc.documentElement;
        if (!root)
            return found;
        var walker = doc.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (node.data.indexOf('@') >= 0 && node.parentElement
                && ADDRESS.test(clean(node.parentElement.textContent)))
                found.push(node.parentElement);
        }
        return found;
    }

    // What the lists on the page draw: their rows with an address, in order.
    // Nothing else of the page counts, so that a banner redrawn every frame
    // does not keep a group from loading.
    function listSignature(addresses) {
        return addresses.map(function (a) {
            return (a.parentElement || a).textContent;
        }).join('\n');
    }

    function finish(opening) {
        if (opening.watch)
            opening.watch.disconnect();
        window.__qqfGroupOpening = null;
        // The group's frame is the one worked in: the copy and the list
        // reader go to it first.
        window.__qqfWorkedFrame = opening.win;
        try {
            opening.win.focus();
        } catch (e) {
        }
        return 'loaded';
    }

    function open(item) {
        var win = windowAt(item.frame);
        if (!win)
            return 'gone';
        if (item.address) {
            window.__qqfGroupOpening = { kind: 'address', win: win, old: win.document };
            win.location.href = item.address;
            return 'opening';
        }
        var doc = win.document;
        var found = panelIn(doc)[item.index];
        var el = found && found.el;
        if (!el || found.skipped || ENTRY.exec(clean(el.textContent))[1] !== item.name)
            return 'gone';
        var opening = { kind: 'click', win: win, item: item, since: Date.now(),
                        before: new Set(addressesIn(doc)),
                        rows: listSignature(addressesIn(doc).filter(drawn)) };
        // With no friends to wait for, the page's text must have come to rest
        // (a "loading" line gone); styles that change, as an animation's do,
        // are no part of that.
        if (item.count === 0) {
            opening.watch = new MutationObserver(function () { opening.since = Date.now(); });
            opening.watch.observe(doc, { childList: true, subtree: true, characterData: true });
        }
        window.__qqfGroupOpening = opening;
        (linkOf(el) || el).click();
        return 'opening';
    }

    // A document of its own has loaded into the frame; or, for a page that
    // draws the group itself, the entry is marked open and rows that were
    // not there before are drawn (for an empty group: the page has gone
    // still).
    function poll() {
        var opening = window.__qqfGroupOpening;
        if (!opening)
            return 'gone';
        var doc;
        try {
            doc = opening.win.document;
        } catch (e) {
            return 'opening';
        }
        if (opening.kind === 'address')
            return doc && doc !== opening.old && doc.readyState === 'complete' ? finish(opening)
                                                                                : 'opening';
        var found = panelIn(doc)[opening.item.index];
        if (!found || !isOpen(found.el))
            return 'opening';
        var shown = addressesIn(doc).filter(drawn);
        var rows = listSignature(shown);
        if (rows !== opening.rows) {
            opening.rows = rows;
            opening.since = Date.now();
        }
        var still = Date.now() - opening.since;
        if (opening.item.count === 0)
            return still >= EMPTY_QUIET_MS ? finish(opening) : 'opening';
        var fresh = shown.some(function (a) { return !opening.before.has(a); });
        return fresh && still >= QUIET_MS ? finish(opening) : 'opening';
    }

    function abandon() {
        var opening = window.__qqfGroupOpening;
        window.__qqfGroupOpening = null;
        if (!opening)
            return true;
        if (opening.watch)
            opening.watch.disconnect();
        if (opening.kind === 'address') {
            try {
                opening.win.stop();
            } catch (e) {
            }
        }
        return true;
    }

    function run(command, entry) {
        switch (command) {
        case 'read':
            return read();
        case 'open':
            return open(entry);
        case 'poll':
            return poll();
        case 'abandon':
            return abandon();
        }
        return null;
    }

    return { run: run };
})(window.__qqfPage);

