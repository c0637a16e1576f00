// Reads the list a page draws: the rows that each show a mail address, their
// names, the list's heading and the group panel beside it. Runs in an
// isolated world of the top-level document: the page's scripts neither see
// this reading nor change what it finds. It reads only what is drawn.
//
// start(limits) looks for the list; a list that draws only the rows in view is
// then scrolled through in the background, and poll() tells how far it has
// come until it gives the result.
(function () {
    'use strict';

    // An address alone in its element; "<...>" around it and a trailing
    // " (N)" (the friend has N addresses) may be drawn with it.
    var ADDRESS = /^<?[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+>?(?:\s*[(（]\d+[)）])?$/;
    // A group panel's entry: a name and its member count, "我的好友(3)".
    var ENTRY = /^\S(?:[^\n]*\S)?\s*[(（]\s*\d+\s*[)）]$/;
    var NO_TEXT = { SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, TEXTAREA: 1, SELECT: 1,
                    OPTION: 1, BUTTON: 1, INPUT: 1 };
    var ROW_ROLES = { row: 1, listitem: 1, option: 1, treeitem: 1 };
    var NAME_WORDS = { name: 1, nick: 1, nickname: 1, username: 1, fullname: 1, displayname: 1,
                       realname: 1 };
    // Cells beside the name that may carry a word of it in their class.
    var OTHER_WORDS = { group: 1, mail: 1, email: 1, addr: 1, address: 1, phone: 1, tel: 1,
                        mobile: 1 };
    // A list's title drawn in an element of no heading kind.
    var TITLE_WORDS = { title: 1, heading: 1 };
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

    function shownText(el) {
        return clean(el.innerText !== undefined ? el.innerText : el.textContent);
    }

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

    function isRowElement(el) {
        return el.tagName === 'TR' || el.tagName === 'LI'
            || ROW_ROLES[(el.getAttribute('role') || '').toLowerCase()] === 1;
    }

    function depthOf(el) {
        var depth = 0;
        for (var e = el; e; e = e.parentElement)
            ++depth;
        return depth;
    }

    // The deepest elements whose whole text is one address, in document order.
    function addressElements(root) {
        var found = [];
        var last = null;
        var doc = root.ownerDocument || root;
        var walker = doc.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (node.data.indexOf('@') < 0)
                continue;
            var el = node.parentElement;
            for (var up = 0; el && up < 3; ++up, el = el.parentElement) {
                if (NO_TEXT[el.tagName] === 1) {
                    el = null;
                    break;
                }
                var text = el.textContent;
                if (text.length > 300)
                    break;
                if (ADDRESS.test(text.trim()))
                    break;
            }
            if (!el || up === 3 || el === last || el.textContent.length > 300)
                continue;
            if (!ADDRESS.test(el.textContent.trim()) || !drawn(el))
                continue;
            // The sender of a mail in a mail list (the single-page version
            // marks each mail with its id) is no friend of a group.
            if (el.closest('[data-mailid]'))
                continue;
            found.push(el);
            last = el;
        }
        return found;
    }

    // The path of tag names from a row down to its address.
    function shapeOf(row, address) {
        var path = [];
        for (var e = address; e && e !== row; e = e.parentElement)
            path.push(e.tagName);
        return row.tagName + '|' + path.reverse().join('>');
    }

    function holdsOtherText(row, addresses) {
        var text = row.textContent;
        addresses.forEach(function (a) { text = text.split(a.textContent).join(''); });
        return /\S/.test(text);
    }

    // The rows: the repeated children of one element that each hold an
    // address. The element with the most of them (of one shape) holds the
    // list; a row with two addresses stays one row, and an address outside
    // the list (the account's own, in a top bar) is no row of it.
    function findRows(root) {
        var addresses = addressElements(root);
        if (!addresses.length)
            return null;
        var families = new Map();
        addresses.forEach(function (a) {
            for (var child = a, parent = a.parentElement; parent && child !== root;
                 child = parent, parent = parent.parentElement) {
                var family = families.get(parent);
                if (!family) {
                    family = new Map();
                    families.set(parent, family);
                }
                var held = family.get(child);
                if (held)
                    held.push(a);
                else
                    family.set(child, [a]);
                if (parent === root)
                    break;
            }
        });
        var candidates = [];
        families.forEach(function (family, parent) {
            if (family.size < 2)
                return;
            var shapes = new Map();
            family.forEach(function (held, child) {
                var shape = shapeOf(child, held[0]);
                shapes.set(shape, (shapes.get(shape) || 0) + 1);
            });
            var best = 0;
            var bestShape = '';
            shapes.forEach(function (count, shape) {
                if (count > best) {
                    best = count;
                    bestShape = shape;
                }
            });
            if (best >= 2)
                candidates.push({ parent: parent, family: family, score: best,
                                  tag: bestShape.split('|')[0], depth: depthOf(parent) });
        });
        candidates.sort(function (a, b) { return b.score - a.score || a.depth - b.depth; });
        var chosen = null;
        for (var i = 0; i < candidates.length && !chosen; ++i) {
            var c = candidates[i];
            var named = false;
            c.family.forEach(function (held, child) {
                if (!named && child.tagName === c.tag && holdsOtherText(child, held))
                    named = true;
            });
            // Rows that show nothing but addresses are the cells of a row with
            // several addresses, unless nothing better is there.
            if (named)
                chosen = c;
        }
        if (!chosen && candidates.length)
            chosen = candidates[0];
        var rows = [];
        if (chosen) {
            chosen.family.forEach(function (held, child) {
                if (child.tagName === chosen.tag)
                    rows.push({ el: child, addresses: held });
            });
            return { container: chosen.parent, rows: rows };
        }
        // A list of one: the row element that holds the address.
        for (var k = 0; k < addresses.length; ++k) {
            for (var e = addresses[k].parentElement; e && e !== root.parentElement; e = e.parentElement) {
                if (isRowElement(e)) {
                    var held = addresses.filter(function (a) { return e.contains(a); });
                    return { container: e.parentElement, rows: [{ el: e, addresses: held }] };
                }
            }
        }
        return null;
    }

    function inAny(node, elements) {
        return elements.some(function (el) { return el.contains(node); });
    }

    function blockLevel(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return false;
        var display = viewOf(node).getComputedStyle(node).display;
        return display.indexOf('inline') !== 0 && display !== 'contents';
    }

    // The row's name: the text of its name element; else the text closest to
    // the address in the row (its cell), never the address or a checkbox, and
    // not the cells beyond it (phone, group).
    function rowName(row, addresses) {
        var all = row.getElementsByTagName('*');
        for (var i = 0; i < all.length; ++i) {
            var el = all[i];
            if (hasWord(el, NAME_WORDS) && !hasWord(el, OTHER_WORDS) && !inAny(el, addresses)
                && !addresses.some(function (a) { return el.contains(a); }) && drawn(el))
                return shownText(el);
        }
        var doc = row.ownerDocument;
        var walker = doc.createTreeWalker(row, NodeFilter.SHOW_TEXT);
        var best = null;
        var bestDepth = -1;
        var bestCommon = null;
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (!/\S/.test(node.data) || inAny(node, addresses))
                continue;
            var parent = node.parentElement;
            if (!parent || NO_TEXT[parent.tagName] === 1 || !drawn(parent))
                continue;
            var common = parent;
            while (common !== row && !common.contains(addresses[0]))
                common = common.parentElement;
            var depth = depthOf(common);
            if (depth > bestDepth) {
                best = node;
                bestDepth = depth;
                bestCommon = common;
            }
        }
        if (!best)
            return '';
        var cell = best;
        while (cell.parentNode !== bestCommon)
            cell = cell.parentNode;
        if (cell.nodeType === Node.ELEMENT_NODE)
            return shownText(cell);
        // Text right in the row: it runs with its inline neighbours up to the
        // next block, address or form control.
        var parts = [];
        var stops = function (n) {
            return blockLevel(n) || inAny(n, addresses)
                || addresses.some(function (a) { return n.contains && n.contains(a); })
                || (n.nodeType === Node.ELEMENT_NODE && NO_TEXT[n.tagName] === 1);
        };
        var first = cell;
        while (first.previousSibling && !stops(first.previousSibling))
            first = first.previousSibling;
        for (var n = first; n && !stops(n); n = n.nextSibling) {
            if (n.nodeType === Node.TEXT_NODE)
                parts.push(n.data);
            else if (n.nodeType === Node.ELEMENT_NODE && drawn(n))
                parts.push(n.innerText);
        }
        return clean(parts.join(''));
    }

    function precedes(a, b) {
        return (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0
            && !a.contains(b);
    }

    // The heading nearest before the list: an element of the list's own panel
    // that comes before the list, or before an element that holds it (a few
    // levels up). Headings inside other parts of the page (a top bar, the
    // group panel) are theirs, not the list's. Beside a group panel, an
    // element whose class calls it a title heads the list too; elsewhere
    // such a title (a mail folder's, say) names no group.
    function headingOf(container, besidePanel) {
        var isHeading = function (h) {
            return h.matches('h1,h2,h3,h4,h5,h6,caption,[role=heading]')
                || (besidePanel && hasWord(h, TITLE_WORDS));
        };
        for (var a = container, up = 0; a && up < 5; a = a.parentElement, ++up) {
            for (var h = a.previousElementSibling; h; h = h.previousElementSibling) {
                if (!isHeading(h) || !drawn(h))
                    continue;
                var text = shownText(h).replace(/\s*\n\s*/g, ' ');
                if (text)
                    return text;
            }
        }
        return '';
    }

    function isOpen(entry) {
        for (var e = entry, up = 0; e && up < 3; e = e.parentElement, ++up) {
            if (hasWord(e, OPEN_WORDS) || e.getAttribute('aria-selected') === 'true'
                || (e.hasAttribute('aria-current') && e.getAttribute('aria-current') !== 'false'))
                return true;
        }
        return false;
    }

    // The group panel: entries "name(count)" outside the list; the open one
    // is marked (a class such as "selected", or aria-selected).
    function groupPanelOf(doc, list) {
        var entries = [];
        var last = null;
        var walker = doc.createTreeWalker(doc.body || doc.documentElement, NodeFilter.SHOW_TEXT);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (node.data.indexOf(')') < 0 && node.data.indexOf('）') < 0)
                continue;
            var el = node.parentElement;
            for (var up = 0; el && up < 3; ++up, el = el.parentElement) {
                var text = el.textContent;
                if (text.length > 80 || text.indexOf('@') >= 0)
                    break;
                if (ENTRY.test(clean(text)))
                    break;
            }
            if (!el || up === 3 || el === last || el.textContent.length > 80)
                continue;
            if (list && list.contains(el))
                continue;
            if (!ENTRY.test(clean(el.textContent)) || NO_TEXT[el.tagName] === 1 || !drawn(el))
                continue;
            entries.push(el);
            last = el;
        }
        var result = { seen: entries.length >= 2, open: '' };
        if (!result.seen)
            return result;
        for (var i = 0; i < entries.length; ++i) {
            if (isOpen(entries[i])) {
                result.open = shownText(entries[i]);
                break;
            }
        }
        return result;
    }

    // The documents to read, in order: the frame the user worked in, the
    // other frames whose documents can be read (the page's own site), then
    // the top-level document. A hidden frame shows nothing.
    function documents() {
        var list = [];
        var add = function (win) {
            try {
                var doc = win.document;
                if (!doc || list.indexOf(doc) >= 0)
                    return;
                var frame = win.frameElement;
                if (frame && !drawn(frame))
                    return;
                list.push(doc);
            } catch (e) {
            }
        };
        var worked = window.__qqfWorkedFrame;
        if (worked && !worked.closed)
            add(worked);
        var walk = function (win) {
            var frames;
            try {
                frames = win.frames;
            } catch (e) {
                return;
            }
            for (var i = 0; i < frames.length; ++i) {
                add(frames[i]);
                walk(frames[i]);
            }
        };
        walk(window);
        add(window);
        return list;
    }

    function scrollerOf(el) {
        var doc = el.ownerDocument;
        for (var e = el; e && e !== doc.body && e !== doc.documentElement; e = e.parentElement) {
            var overflow = viewOf(e).getComputedStyle(e).overflowY;
            if ((overflow === 'auto' || overflow === 'scroll' || overflow === 'overlay')
                && e.scrollHeight > e.clientHeight + 1)
                return e;
        }
        var page = doc.scrollingElement;
        return page && page.scrollHeight > page.clientHeight + 1 ? page : null;
    }

    function keyOf(row) {
        return row.addresses[0].toLowerCase().replace(/\s*[(（]\d+[)）]$/, '');
    }

    function plainRows(found) {
        return found.rows.map(function (row) {
            return { name: rowName(row.el, row.addresses),
                     addresses: row.addresses.map(function (a) { return clean(a.textContent); }) };
        });
    }

    function Reading(limits) {
        this.limits = limits;
        this.done = false;
        this.progress = 0;
        this.result = null;
    }

    Reading.prototype.start = function () {
        var docs = documents();
        var panelSeen = false;
        for (var i = 0; i < docs.length; ++i) {
            var doc = docs[i];
            var root = doc.body || doc.documentElement;
            if (!root)
                continue;
            var found = findRows(root);
            if (!found) {
                if (groupPanelOf(doc, null).seen)
                    panelSeen = true;
                continue;
            }
            var panel = groupPanelOf(doc, found.container);
            this.result = {
                rows: plainRows(found),
                heading: headingOf(found.container, panel.seen),
                openGroup: panel.open,
                title: clean(doc.title) || clean(document.title),
                groupPanel: panel.seen,
                complete: true
            };
            this.doc = doc;
            this.found = found;
            this.checkDrawing();
            return this.poll();
        }
        this.result = { rows: [], heading: '', openGroup: '', title: clean(document.title),
                        groupPanel: panelSeen, complete: true };
        this.done = true;
        return this.poll();
    };

    // How much of the scrolled content before (or after) the list's rows is
    // taken by other things the page draws with text: the elements beside
    // the rows, and beside each element that holds them. Empty room there
    // (a spacer, padding) is where a list that draws only the rows in view
    // keeps the rows it does not draw.
    function drawnBeside(first, scroller, forward) {
        var height = 0;
        var stop = scroller.ownerDocument.scrollingElement === scroller
            ? scroller.ownerDocument.documentElement : scroller;
        for (var e = first; e && e !== stop; e = e.parentElement) {
            for (var s = forward ? e.nextElementSibling : e.previousElementSibling; s;
                 s = forward ? s.nextElementSibling : s.previousElementSibling) {
                if (/\S/.test(s.textContent) && drawn(s))
                    height += s.getBoundingClientRect().height;
            }
        }
        return height;
    }

    // A list is fully drawn when its rows run from the start of the scrolled
    // content to its end, or what lies before and after them is other drawn
    // content. Otherwise a look at the end tells: rows that come when the list
    // is scrolled there mean it draws only the rows in view.
    Reading.prototype.checkDrawing = function () {
        var rows = this.found.rows;
        var scroller = scrollerOf(rows[0].el);
        if (!scroller) {
            this.done = true;
            return;
        }
        var page = scroller === this.doc.scrollingElement;
        var box = page ? { top: 0 } : scroller.getBoundingClientRect();
        // The rows on screen need not be in the order of their elements.
        var first = null;
        var last = null;
        rows.forEach(function (row) {
            var rect = row.el.getBoundingClientRect();
            if (!first || rect.top < first.rect.top)
                first = { el: row.el, rect: rect };
            if (!last || rect.bottom > last.rect.bottom)
                last = { el: row.el, rect: rect };
        });
        var rowHeight = Math.max(1, (last.rect.bottom - first.rect.top) / rows.length);
        var above = first.rect.top - box.top + scroller.scrollTop;
        var below = scroller.scrollHeight - (last.rect.bottom - box.top + scroller.scrollTop);
        if (above - drawnBeside(first.el, scroller, false) <= 2 * rowHeight
            && below - drawnBeside(last.el, scroller, true) <= 2 * rowHeight) {
            this.done = true;
            return;
        }
        this.scroller = scroller;
        this.rowHeight = rowHeight;
        this.startTop = scroller.scrollTop;
        this.started = Date.now();
        this.scrollThrough();
    };

    // Waits until the page has drawn what a scroll made it draw: changes came
    // and then stopped for `quietMs`, or none came at all for a while.
    Reading.prototype.settle = function (quietMs) {
        var target = this.scroller === this.doc.scrollingElement ? this.doc.documentElement
                                                                 : this.scroller;
        return new Promise(function (resolve) {
            var changed = false;
            var watch;
            var finish = function () {
                watch.disconnect();
                resolve(changed);
            };
            var timer = setTimeout(finish, 150);
            watch = new MutationObserver(function () {
                changed = true;
                clearTimeout(timer);
                timer = setTimeout(finish, quietMs);
            });
            watch.observe(target, { childList: true, subtree: true, characterData: true,
                                    attributes: true });
        });
    };

    Reading.prototype.scope = function () {
        return this.scroller === this.doc.scrollingElement
            ? (this.doc.body || this.doc.documentElement) : this.scroller;
    };

    // Takes the rows drawn now. Tells how many were new, how far down the
    // drawn rows reach (in the scrolled content), and whether they fill the
    // view: a page that draws in several passes may not have finished.
    Reading.prototype.collect = function () {
        var taken = { added: 0, reach: 0, filled: false };
        var found = findRows(this.scope());
        if (!found)
            return taken;
        var scroller = this.scroller;
        var page = scroller === this.doc.scrollingElement;
        var viewTop = page ? 0 : scroller.getBoundingClientRect().top + scroller.clientTop;
        var viewBottom = viewTop + (page ? this.doc.defaultView.innerHeight : scroller.clientHeight);
        // A list that draws only the rows in view may reuse its row elements
        // in any order: the order on screen is the list's.
        var placed = found.rows.map(function (row) {
            return { row: row, box: row.el.getBoundingClientRect() };
        });
        placed.sort(function (a, b) { return a.box.top - b.box.top || a.box.left - b.box.left; });
        found.rows = placed.map(function (p) { return p.row; });
        var covered = 0;
        var coveredTo = viewTop;
        placed.forEach(function (p) {
            var top = Math.max(p.box.top, coveredTo);
            var bottom = Math.min(p.box.bottom, viewBottom);
            if (bottom > top) {
                covered += bottom - top;
                coveredTo = bottom;
            }
        });
        taken.filled = covered >= viewBottom - viewTop - 2 * this.rowHeight;
        if (placed.length)
            taken.reach = placed[placed.length - 1].box.bottom - viewTop + scroller.scrollTop;
        var rows = plainRows(found);
        for (var i = 0; i < rows.length && this.seen.size < this.limits.maxRows; ++i) {
            var key = keyOf(rows[i]);
            if (!this.seen.has(key)) {
                this.seen.set(key, rows[i]);
                ++taken.added;
            }
        }
        return taken;
    };

    // After a scroll: what the page drew, once it has drawn it. Most pages
    // draw the rows of a scroll in one go on the next frame; a view left
    // partly empty gets a longer wait, in case the page draws in passes.
    Reading.prototype.take = async function () {
        await this.settle(4);
        var taken = this.collect();
        if (!taken.filled) {
            await this.settle(50);
            var more = this.collect();
            more.added += taken.added;
            taken = more;
        }
        return taken;
    };

    Reading.prototype.scrollThrough = async function () {
        var scroller = this.scroller;
        this.seen = new Map();
        var overBounds = false;
        try {
            // A look at the end first: a fully drawn list needs nothing more.
            var before = this.result.rows.length;
            scroller.scrollTop = scroller.scrollHeight;
            var changed = await this.settle(30);
            var atEnd = findRows(this.scope());
            // The same rows: as many, in the same elements, showing the same
            // address (a list that reuses its row elements fills them anew).
            if (!changed || (atEnd && atEnd.rows.length === before
                             && atEnd.rows[0].el === this.found.rows[0].el
                             && clean(atEnd.rows[0].addresses[0].textContent)
                                === this.result.rows[0].addresses[0])) {
                scroller.scrollTop = this.startTop;
                this.done = true;
                return;
            }
            scroller.scrollTop = 0;
            var taken = await this.take();
            var stillAtEnd = 0;
            while (stillAtEnd < 2) {
                if (Date.now() - this.started > this.limits.timeoutMs
                    || this.seen.size >= this.limits.maxRows) {
                    overBounds = true;
                    break;
                }
                var top = scroller.scrollTop;
                var height = scroller.scrollHeight;
                // On to where the drawn rows end, one row back: the rows drawn
                // below the view are taken already.
                var next = Math.max(top + Math.max(this.rowHeight, scroller.clientHeight - this.rowHeight),
                                    taken.reach - this.rowHeight);
                scroller.scrollTop = next;
                taken = await this.take();
                var span = scroller.scrollHeight - scroller.clientHeight;
                this.progress = span > 0 ? Math.min(99, Math.round(100 * scroller.scrollTop / span)) : 99;
                if (scroller.scrollTop <= top + 0.5 && !taken.added && scroller.scrollHeight === height)
                    ++stillAtEnd;
                else
                    stillAtEnd = 0;
            }
            this.result.rows = Array.from(this.seen.values());
            this.result.complete = !overBounds;
        } catch (e) {
            this.result.complete = false;
        }
        scroller.scrollTop = this.startTop;
        this.done = true;
    };

    Reading.prototype.poll = function () {
        if (!this.done)
            return { done: false, progress: this.progress };
        return { done: true, progress: 100, result: this.result };
    };

    window.__qqfListReading = new Reading(LIMITS);
    return window.__qqfListReading.start();
})()
