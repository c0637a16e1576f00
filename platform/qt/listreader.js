// Reads the list a page draws: the rows that each show a mail address, their
// names, the list's heading, the count the page states for the group and the
// group panel beside it. Runs in an isolated world of the top-level document:
// the page's scripts neither see this reading nor change what it finds. It
// reads only what is drawn, and moves through the list as a person would: it
// scrolls, clicks "加载更多" and the pager's next page, and rests the pointer on
// rows that show their address only in a card.
//
// start() looks for the list; reading it on goes on in the background, and
// poll() hands over the rows read since it was last asked and tells how far
// the reading has come, until it gives the result. cancel() ends it at once.
(function (page) {
    'use strict';

    var ADDRESS = page.ADDRESS;
    var ENTRY = page.ENTRY;
    var clean = page.clean;
    var viewOf = page.viewOf;
    var drawn = page.drawn;
    var hasWord = page.hasWord;
    var isOpen = page.isOpen;
    // A row's name or address is not read from a form control's text (a
    // "删除" button beside it); a group panel's entry may well be a button.
    var NO_TEXT = Object.assign({ BUTTON: 1, INPUT: 1 }, page.NO_TEXT);

    var ROW_ROLES = { row: 1, listitem: 1, option: 1, treeitem: 1 };
    var NAME_WORDS = { name: 1, nick: 1, nickname: 1, username: 1, fullname: 1, displayname: 1,
                       realname: 1 };
    // Cells beside the name that may carry a word of it in their class.
    var OTHER_WORDS = { group: 1, mail: 1, email: 1, addr: 1, address: 1, phone: 1, tel: 1,
                        mobile: 1 };
    // A list's title drawn in an element of no heading kind.
    var TITLE_WORDS = { title: 1, heading: 1 };
    // A block whose class calls it a row of a list.
    var ROW_WORDS = { item: 1, row: 1, contact: 1, friend: 1, member: 1, person: 1, people: 1,
                      entry: 1, buddy: 1 };

    function shownText(el) {
        return clean(el.innerText !== undefined ? el.innerText : el.textContent);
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

    // The repeated children of one element that each hold one or more of
    // `anchors`, the element with the most of them (of one shape) first.
    function familiesOf(root, anchors) {
        var families = new Map();
        anchors.forEach(function (a) {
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
        return candidates;
    }

    // What a row of the last list read looked like: a group of one is drawn
    // as the other groups' rows are.
    function rowShape(row, anchor) {
        return shapeOf(row, anchor) + '|' + (typeof row.className === 'string' ? row.className : '');
    }

    // The element that a list of one draws its row in: a row element, a block
    // whose class calls it an item of a list, one of the shape of the rows
    // read before; with `loose` (the page says its group has one friend),
    // also the nearest block that holds other text beside the address.
    function loneRowOf(anchor, root, loose, otherText) {
        var remembered = window.__qqfRowShape;
        for (var e = anchor.parentElement, up = 0; e && e !== root.parentElement && up < 8;
             e = e.parentElement, ++up) {
            if (isRowElement(e) || (e.tagName === 'DIV' && hasWord(e, ROW_WORDS))
                || (remembered && rowShape(e, anchor) === remembered))
                return e;
        }
        if (!loose)
            return null;
        for (var f = anchor.parentElement, k = 0; f && f !== root && k < 6; f = f.parentElement, ++k) {
            if (otherText(f) && blockLevel(f))
                return f;
        }
        return null;
    }

    // The rows: the repeated children of one element that each hold an
    // address. The element with the most of them (of one shape) holds the
    // list; a row with two addresses stays one row, and an address outside
    // the list (the account's own, in a top bar) is no row of it.
    function findRows(root, loose) {
        var addresses = addressElements(root);
        if (!addresses.length)
            return null;
        var candidates = familiesOf(root, addresses);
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
        // A list of one.
        for (var k = 0; k < addresses.length; ++k) {
            var e = loneRowOf(addresses[k], root, loose, function (el) {
                return holdsOtherText(el, addresses.filter(function (a) { return el.contains(a); }));
            });
            if (e) {
                var held = addresses.filter(function (a) { return e.contains(a); });
                return { container: e.parentElement, rows: [{ el: e, addresses: held }] };
            }
        }
        return null;
    }

    var NOT_PEOPLE = '[data-mailid],nav,header,[role=navigation],[role=menu],[role=menubar],'
        + '[role=tablist],[role=tree]';

    // The elements that show a person's name by their class, where the page
    // draws no address beside it.
    function nameElements(root) {
        var found = [];
        var all = root.getElementsByTagName('*');
        for (var i = 0; i < all.length; ++i) {
            var el = all[i];
            if (!hasWord(el, NAME_WORDS) || hasWord(el, OTHER_WORDS) || NO_TEXT[el.tagName] === 1)
                continue;
            var text = el.textContent;
            if (!/\S/.test(text) || text.length > 60 || text.indexOf('@') >= 0)
                continue;
            if (found.length && found[found.length - 1].contains(el))
                continue;
            // Senders of mails, menus and a group panel's entries ("我的好友(3)")
            // are no rows of a group.
            if (el.closest(NOT_PEOPLE) || !drawn(el))
                continue;
            var around = el.parentElement ? clean(el.parentElement.textContent) : '';
            if (around.length <= 80 && ENTRY.test(around))
                continue;
            found.push(el);
        }
        return found;
    }

    // Rows that draw a name and no address (the address shows on hover or in
    // a detail pane): repeated children of one element, each with a name.
    function findNameRows(root, loose) {
        var names = nameElements(root);
        if (!names.length)
            return null;
        var candidates = familiesOf(root, names);
        if (candidates.length) {
            var c = candidates[0];
            var rows = [];
            var model = null;
            c.family.forEach(function (held, child) {
                if (!model && child.tagName === c.tag && held.length === 1)
                    model = { shape: shapeOf(child, held[0]), className: held[0].className };
            });
            // A row of the others' shape whose name element is empty is a
            // friend too: its address shows as the others' do.
            for (var r = c.parent.firstElementChild; r; r = r.nextElementSibling) {
                var held = c.family.get(r);
                if (held) {
                    if (r.tagName === c.tag && held.length === 1)
                        rows.push({ el: r, addresses: [], nameEl: held[0] });
                    continue;
                }
                if (!model || r.tagName !== c.tag || !drawn(r))
                    continue;
                var blank = r.getElementsByTagName('*');
                for (var b = 0; b < blank.length; ++b) {
                    if (blank[b].className === model.className && !/\S/.test(blank[b].textContent)
                        && shapeOf(r, blank[b]) === model.shape) {
                        rows.push({ el: r, addresses: [], nameEl: blank[b] });
                        break;
                    }
                }
            }
            if (rows.length)
                return { container: c.parent, rows: rows, namesOnly: true };
        }
        if (names.length !== 1)
            return null;
        var e = loneRowOf(names[0], root, loose, function () { return true; });
        return e ? { container: e.parentElement, rows: [{ el: e, addresses: [], nameEl: names[0] }],
                     namesOnly: true }
                 : null;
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
                    return { text: text, el: h };
            }
        }
        return { text: '', el: null };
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
            if (!ENTRY.test(clean(el.textContent)) || page.NO_TEXT[el.tagName] === 1 || !drawn(el))
                continue;
            entries.push(el);
            last = el;
        }
        // A lone entry is a panel when it is marked open: an address book
        // of one group.
        var result = { seen: entries.length >= 2 || (entries.length === 1 && isOpen(entries[0])),
                       open: '' };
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
        page.readingOrder(page.windows()).forEach(function (w) {
            var doc = w.win.document;
            if (doc && list.indexOf(doc) < 0)
                list.push(doc);
        });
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

    // The counts a page states for a group: "(53)", "（53）", "53人", "53 位",
    // "共53人".
    var COUNT_TOTAL = /共\s*(\d+)\s*[人位]/;
    var COUNT_END = /(?:[(（]\s*(\d+)\s*[)）]|(\d+)\s*[人位])\s*$/;
    var COUNT_ALONE = /^(?:[(（]\s*(\d+)\s*[)）]|共?\s*(\d+)\s*[人位])$/;
    var ENTRY_COUNT = /[(（]\s*(\d+)\s*[)）]$/;

    function countBy(text, pattern) {
        var m = pattern.exec(text || '');
        return m ? parseInt(m[1] || m[2], 10) : -1;
    }

    function countIn(text) {
        var n = countBy(text, COUNT_TOTAL);
        return n >= 0 ? n : countBy(text, COUNT_END);
    }

    // The count the page states for the open group: its entry in the group
    // panel, a count in or beside the list's heading, a line after the list
    // ("共53人"). -1 when it states none.
    function statedCount(container, heading, panel) {
        var n = countBy(panel.open, ENTRY_COUNT);
        if (n >= 0)
            return n;
        if (heading.el) {
            n = countIn(heading.text);
            if (n >= 0)
                return n;
            for (var s = heading.el.nextElementSibling, k = 0; s && k < 3; s = s.nextElementSibling, ++k) {
                if (s.contains(container))
                    break;
                var text = clean(s.textContent);
                if (text.length <= 20 && drawn(s) && (n = countBy(text, COUNT_ALONE)) >= 0)
                    return n;
            }
        }
        // A line after the rows, in the list or after it.
        var lineCount = function (t) {
            var line = t.textContent;
            return line.length > 300 || line.indexOf('@') >= 0 || !drawn(t)
                ? -1 : countBy(clean(line), COUNT_TOTAL);
        };
        for (var c = container.firstElementChild; c; c = c.nextElementSibling) {
            if ((n = lineCount(c)) >= 0)
                return n;
        }
        for (var a = container, up = 0; a && a.parentElement && up < 4; a = a.parentElement, ++up) {
            for (var t = a.nextElementSibling; t; t = t.nextElementSibling) {
                if ((n = lineCount(t)) >= 0)
                    return n;
            }
        }
        return -1;
    }

    var LOADING = /加载中|正在加载|加载更多|loading/i;
    var MORE_CONTROL = /^(?:加载更多|查看更多|显示更多|点击加载)/;
    var NEXT_PAGE = /^(?:下一页|下页|下一頁|›|»|>|next|next page)$/i;
    var FIRST_PAGE = /^(?:1|首页|第一页|«|first)$/i;
    var SYMBOL = /^[›»>«]$/;
    var SPINNER_WORDS = { spinner: 1, spin: 1, loading: 1, loader: 1 };
    var DISABLED_WORDS = { disabled: 1, disable: 1 };
    var PAGER_WORDS = { page: 1, pager: 1, pages: 1, pagination: 1, paging: 1, next: 1 };

    function disabled(el) {
        for (var e = el, up = 0; e && up < 2; e = e.parentElement, ++up) {
            if (e.hasAttribute('disabled') || e.getAttribute('aria-disabled') === 'true'
                || hasWord(e, DISABLED_WORDS))
                return true;
        }
        return false;
    }

    function clickable(el) {
        for (var e = el, up = 0; e && up < 3; e = e.parentElement, ++up) {
            if (e.tagName === 'A' || e.tagName === 'BUTTON' || e.getAttribute('role') === 'button'
                || e.getAttribute('role') === 'link' || hasWord(e, PAGER_WORDS)
                || viewOf(e).getComputedStyle(e).cursor === 'pointer')
                return true;
        }
        return false;
    }

    // Whether `el` is part of a pager: its class says so, or the few words
    // around it are page numbers or a pager's words. A chevron or a number
    // elsewhere (a menu's, a folder's count) is none.
    function inPager(el) {
        for (var e = el, up = 0; e && up < 4; e = e.parentElement, ++up) {
            if (hasWord(e, PAGER_WORDS))
                return true;
            var text = e.textContent;
            if (text.length < 200 && /\d\s*[›»>]|[‹«<]\s*\d|\d\s+\d|上一页|下一页|共\s*\d+\s*[人位页]/.test(text))
                return true;
        }
        return false;
    }

    // The deepest drawn element in `scope`, outside `outside`, whose short
    // text passes `test`.
    function controlIn(scope, outside, test) {
        var all = scope.getElementsByTagName('*');
        var found = null;
        for (var i = 0; i < all.length; ++i) {
            var el = all[i];
            if (outside && outside.contains(el))
                continue;
            var text = el.textContent;
            if (text.length > 30)
                continue;
            text = text.trim();
            var label = el.getAttribute('aria-label') || el.getAttribute('title') || '';
            if (!test(text, el) && !(text === '' && label && test(label.trim(), el)))
                continue;
            if (found && found.contains(el)) {
                found = el;
                continue;
            }
            if (found)
                break;
            found = el;
        }
        return found && drawn(found) ? found : null;
    }

    // Events as the pointer gives them, at the middle of `el`.
    function pointerEvent(el, type, bubbles) {
        var win = viewOf(el);
        var box = el.getBoundingClientRect();
        var init = { bubbles: bubbles, cancelable: bubbles, view: win, button: 0,
                     clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
        el.dispatchEvent(type.indexOf('pointer') === 0 ? new PointerEvent(type, init)
                                                      : new MouseEvent(type, init));
    }

    // A click on `el` as a person gives it; a link to another address is not
    // followed: the page's own handlers do what the click does.
    function press(el) {
        var win = viewOf(el);
        var link = el.closest('a[href]');
        var guard = null;
        if (link) {
            var href = link.getAttribute('href').trim();
            if (href && href.charAt(0) !== '#' && !/^javascript:/i.test(href)) {
                guard = function (e) {
                    if (link.contains(e.target))
                        e.preventDefault();
                };
                win.addEventListener('click', guard);
            }
        }
        ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click'].forEach(function (type) {
            pointerEvent(el, type, true);
        });
        if (guard)
            win.removeEventListener('click', guard);
    }

    // The pointer coming to rest on `target` in `row`, and leaving it.
    function pointTo(row, target) {
        pointerEvent(target, 'pointerover', true);
        pointerEvent(target, 'mouseover', true);
        var chain = [];
        for (var e = target; e && e !== row.parentElement; e = e.parentElement)
            chain.unshift(e);
        chain.forEach(function (e) {
            pointerEvent(e, 'pointerenter', false);
            pointerEvent(e, 'mouseenter', false);
        });
        pointerEvent(target, 'pointermove', true);
        pointerEvent(target, 'mousemove', true);
    }

    function pointAway(row, target) {
        pointerEvent(target, 'pointerout', true);
        pointerEvent(target, 'mouseout', true);
        for (var e = target; e && e !== row.parentElement; e = e.parentElement) {
            pointerEvent(e, 'pointerleave', false);
            pointerEvent(e, 'mouseleave', false);
        }
    }

    // Where the cards of the new version show a person's address.
    var CARD_ADDRESSES = '.xmail-cmp-account-card .cmp-email-address,'
        + '.xmail-cmp-contact-card .cmp-basic-email span,.xmail-cmp-contact-card .cmp-card-email span';

    function keyOf(address) {
        return address.toLowerCase().replace(/\s*[(（]\d+[)）]$/, '').replace(/^<|>$/g, '');
    }

    var elementIds = new WeakMap();
    var nextElementId = 1;
    function elementId(el) {
        var id = elementIds.get(el);
        if (!id) {
            id = nextElementId++;
            elementIds.set(el, id);
        }
        return id;
    }

    var CANCELLED = { cancelled: true };
    var OVER_BOUNDS = { overBounds: true };
    // How long the page may take: to redraw after a scroll, to bring a
    // batch of rows or the next page, to show a row's address.
    var REDRAW_MS = 1000;
    var MAX_PAGES = 500;
    // A text that ends in a digit but for the blanks a name is trimmed of.
    var DIGIT_AT_END = /[0-9][\s\u0085]*$/;

    // The reading's bound grows with the count the page states.
    var PER_ROW_MS = 250;
    var MAX_BOUND_MS = 3600000;

    var BATCH_MS, HOVER_MS, REVEAL_MS;

    function Reading(limits) {
        this.limits = limits;
        BATCH_MS = limits.batchMs;
        REVEAL_MS = limits.revealMs;
        // Most of a row's time goes to the card; the rest to the pane a
        // click opens.
        HOVER_MS = Math.round(REVEAL_MS * 0.6);
        this.done = false;
        this.progress = 0;
        this.meta = null;
        this.seen = new Map();
        this.out = [];
        this.sent = 0;
        this.revealed = new Set();
        this.reveals = 0;
        this.revealFailures = 0;
        this.wakers = new Set();
        this.cancelled = false;
        this.complete = true;
        this.stated = -1;
        this.boundMs = limits.timeoutMs;
    }

    Reading.prototype.start = function () {
        var docs = documents();
        var panelSeen = false;
        for (var i = 0; i < docs.length; ++i) {
            var doc = docs[i];
            var root = doc.body || doc.documentElement;
            if (!root)
                continue;
            var found = findRows(root) || findNameRows(root, false);
            var panel = null;
            var heading = null;
            var stated = -1;
            if (!found) {
                // A list of one: a row of any shape, when the page says so.
                var one = findRows(root, true) || findNameRows(root, true);
                if (one) {
                    panel = groupPanelOf(doc, one.container);
                    heading = headingOf(one.container, panel.seen);
                    if (statedCount(one.container, heading, panel) === 1)
                        found = one;
                }
            }
            if (!found) {
                if (groupPanelOf(doc, null).seen)
                    panelSeen = true;
                continue;
            }
            panel = groupPanelOf(doc, found.container);
            heading = headingOf(found.container, panel.seen);
            stated = statedCount(found.container, heading, panel);
            this.meta = { heading: heading.text, openGroup: panel.open,
                          title: clean(doc.title) || clean(document.title),
                          groupPanel: panel.seen, statedCount: stated };
            this.doc = doc;
            this.found = found;
            this.stated = stated;
            this.hold = !!found.namesOnly;
            if (found.rows.length >= 2) {
                var first = found.rows[0];
                window.__qqfRowShape = rowShape(first.el, first.nameEl || first.addresses[0]);
            }
            this.boundMs = Math.min(MAX_BOUND_MS, this.limits.timeoutMs + Math.max(0, stated) * PER_ROW_MS);
            this.deadline = Date.now() + this.boundMs;
            if (this.limits.digitNamesOnly) {
                this.takeDigitNames();
                this.finish();
            } else {
                this.run();
            }
            return this.poll();
        }
        this.meta = { heading: '', openGroup: '', title: clean(document.title),
                      groupPanel: panelSeen, statedCount: -1 };
        this.done = true;
        return this.poll();
    };

    Reading.prototype.check = function () {
        if (this.cancelled)
            throw CANCELLED;
        if (Date.now() > this.deadline || this.seen.size >= this.limits.maxRows)
            throw OVER_BOUNDS;
    };

    Reading.prototype.reached = function () {
        return this.stated >= 0 && this.seen.size >= this.stated;
    };

    Reading.prototype.moveProgress = function (fraction, coming) {
        if (this.stated > 0)
            fraction = (this.seen.size + (coming || 0)) / this.stated;
        this.progress = Math.max(this.progress, Math.min(99, Math.round(100 * fraction)));
    };

    // Waits up to `ms`, or, with `target`, until a change there that
    // `relevant` takes for one has been followed by `quietMs` (10 unless
    // given) without changes. Tells whether such a change came. Cancel ends
    // every wait at once.
    Reading.prototype.pause = function (ms, target, relevant, quietMs) {
        var quietFor = quietMs === undefined ? 10 : quietMs;
        var self = this;
        ms = Math.max(0, Math.min(ms, this.deadline - Date.now() + 1));
        return new Promise(function (resolve) {
            var watch = null;
            var quiet = null;
            var timer = null;
            var finish = function (changed) {
                if (!self.wakers.has(finish))
                    return;
                self.wakers.delete(finish);
                clearTimeout(timer);
                clearTimeout(quiet);
                if (watch)
                    watch.disconnect();
                resolve(changed);
            };
            self.wakers.add(finish);
            timer = setTimeout(function () { finish(false); }, ms);
            if (target) {
                watch = new MutationObserver(function (records) {
                    if (relevant && !records.some(relevant))
                        return;
                    clearTimeout(quiet);
                    if (quietFor > 0)
                        quiet = setTimeout(function () { finish(true); }, quietFor);
                    else
                        finish(true);
                });
                watch.observe(target, { childList: true, subtree: true, characterData: true,
                                        attributes: true });
            }
        }).then(function (changed) {
            self.check();
            return changed;
        });
    };

    // Where the rows are drawn: the list's scroller, or the document.
    Reading.prototype.scope = function () {
        return this.scroller && this.scroller !== this.doc.scrollingElement
            ? this.scroller : (this.doc.body || this.doc.documentElement);
    };

    // Waits for the rows to change: changes elsewhere in the document (an
    // animation, a clock) neither prolong nor end the wait.
    Reading.prototype.rowsWait = function (ms) {
        var scope = this.scope();
        var self = this;
        var relevant = scope === this.scroller ? null : function (record) {
            var list = self.found.container;
            return list.contains(record.target) || record.target.contains(list)
                || !list.isConnected;
        };
        return this.pause(ms, scope, relevant);
    };

    Reading.prototype.findAgain = function () {
        var scope = this.scope();
        var found = this.found.namesOnly ? findNameRows(scope, this.stated === 1)
                                         : findRows(scope, this.stated === 1);
        if (found)
            this.found = found;
        return found;
    };

    // A list is fully drawn when its rows run from the start of the scrolled
    // content to its end, or what lies before and after them is other drawn
    // content.
    Reading.prototype.drawnWhole = function () {
        var rows = this.found.rows;
        var scroller = this.scroller;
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
        this.rowHeight = Math.max(1, (last.rect.bottom - first.rect.top) / rows.length);
        var above = first.rect.top - box.top + scroller.scrollTop;
        var below = scroller.scrollHeight - (last.rect.bottom - box.top + scroller.scrollTop);
        return above - drawnBeside(first.el, scroller, false) <= 2 * this.rowHeight
            && below - drawnBeside(last.el, scroller, true) <= 2 * this.rowHeight;
    };

    // The part of the page that holds the list and what it draws after it.
    Reading.prototype.listRegion = function () {
        if (this.scroller && this.scroller !== this.doc.scrollingElement)
            return this.scroller.parentElement || this.scroller;
        var region = this.found.container;
        for (var up = 0; up < 2 && region.parentElement; ++up)
            region = region.parentElement;
        return region;
    };

    // A "加载更多" control at the end of the list.
    Reading.prototype.moreControl = function () {
        return controlIn(this.listRegion(), null, function (text, el) {
            return MORE_CONTROL.test(text) && el.textContent.indexOf('@') < 0;
        });
    };

    // Whether the page shows that it is fetching rows: a loading line, a
    // busy mark, a spinner.
    Reading.prototype.loadingShown = function () {
        var region = this.listRegion();
        if (region.closest('[aria-busy="true"]') || region.querySelector('[aria-busy="true"]'))
            return true;
        var all = region.getElementsByTagName('*');
        for (var i = 0; i < all.length; ++i) {
            var el = all[i];
            if (el.textContent.length <= 30 && LOADING.test(el.textContent) && drawn(el))
                return true;
            if (hasWord(el, SPINNER_WORDS) && drawn(el))
                return true;
        }
        return false;
    };

    // Takes the rows drawn now. Tells how many were new, how far down the
    // drawn rows reach (in the scrolled content), and whether they fill the
    // view: a page that draws in several passes may not have finished.
    Reading.prototype.collect = async function () {
        var taken = { added: 0, reach: 0, filled: true };
        var found = this.findAgain();
        if (!found) {
            taken.filled = !this.scroller;
            return taken;
        }
        var scroller = this.scroller;
        // A list that draws only the rows in view may reuse its row elements
        // in any order: the order on screen is the list's.
        var placed = found.rows.map(function (row) {
            return { row: row, box: row.el.getBoundingClientRect() };
        });
        placed.sort(function (a, b) { return a.box.top - b.box.top || a.box.left - b.box.left; });
        if (scroller) {
            var page = scroller === this.doc.scrollingElement;
            var viewTop = page ? 0 : scroller.getBoundingClientRect().top + scroller.clientTop;
            var viewBottom = viewTop + (page ? this.doc.defaultView.innerHeight : scroller.clientHeight);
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
            taken.filled = covered >= viewBottom - viewTop - 2 * (this.rowHeight || 0);
            if (placed.length)
                taken.reach = placed[placed.length - 1].box.bottom - viewTop + scroller.scrollTop;
        }
        for (var i = 0; i < placed.length; ++i) {
            this.check();
            var row = placed[i].row;
            var addresses = row.addresses.map(function (a) { return clean(a.textContent); });
            // A row taken before is not read again.
            if (addresses.length && this.seen.has(keyOf(addresses[0])))
                continue;
            var name = row.nameEl ? shownText(row.nameEl) : rowName(row.el, row.addresses);
            var key;
            if (addresses.length) {
                key = keyOf(addresses[0]);
            } else {
                var id = name + '\u0001' + elementId(row.el);
                if (this.revealed.has(id))
                    continue;
                this.revealed.add(id);
                var address = await this.reveal(row);
                // Pointing at rows takes its time: the bar moves with them.
                if (this.stated > 0 || !this.scroller)
                    this.moveProgress((i + 1) / placed.length, 1);
                if (address) {
                    addresses = [address];
                    key = keyOf(address);
                } else {
                    key = '\u0001' + id;
                }
            }
            if (this.seen.has(key))
                continue;
            var plain = { name: name, addresses: addresses };
            this.seen.set(key, plain);
            this.out.push(plain);
            ++taken.added;
        }
        return taken;
    };

    // Whether one of the texts in `el`, outside `addresses`, ends in a digit
    // (0-9) but for blanks.
    function endsInDigit(el, addresses) {
        var walker = el.ownerDocument.createTreeWalker(el, NodeFilter.SHOW_TEXT);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (DIGIT_AT_END.test(node.data) && !inAny(node, addresses))
                return true;
        }
        return false;
    }

    // Only the rows drawn now that show an address and whose name ends in a
    // digit (0-9), in the order on screen, the first of an address only: all
    // it takes to tell a copied list's nicknames that end in digits from their
    // numbers. The list is neither moved nor pointed at, and nothing is waited
    // for: the copied text holds no more rows than the page draws.
    Reading.prototype.takeDigitNames = function () {
        var placed = this.found.rows.filter(function (row) {
            return row.addresses.length > 0;
        }).map(function (row) {
            return { row: row, box: row.el.getBoundingClientRect() };
        });
        placed.sort(function (a, b) { return a.box.top - b.box.top || a.box.left - b.box.left; });
        for (var i = 0; i < placed.length; ++i) {
            if (this.seen.size >= this.limits.maxRows) {
                this.complete = false;
                break;
            }
            var row = placed[i].row;
            var addresses = row.addresses.map(function (a) { return clean(a.textContent); });
            var key = keyOf(addresses[0]);
            if (this.seen.has(key))
                continue;
            this.seen.set(key, null);
            // The drawn name, which takes long to ask for, ends where one of
            // the row's texts outside its addresses ends: a row without such a
            // text ending in a digit is passed over.
            if (!endsInDigit(row.nameEl || row.el, row.addresses))
                continue;
            var name = row.nameEl ? shownText(row.nameEl) : rowName(row.el, row.addresses);
            if (DIGIT_AT_END.test(name))
                this.out.push({ name: name, addresses: addresses });
        }
    };

    // The address a row shows only on demand: in a card or tooltip that the
    // pointer resting on it draws, else in the pane a click on it opens.
    Reading.prototype.reveal = async function (row) {
        // A page that draws no address however its rows are pointed at is
        // not asked row by row.
        if (this.reveals >= 3 && this.revealFailures === this.reveals)
            return null;
        ++this.reveals;
        var doc = row.el.ownerDocument;
        var body = doc.body || doc.documentElement;
        var before = new Map();
        addressElements(body).forEach(function (a) { before.set(a, a.textContent); });
        var fresh = function () {
            var cards = doc.querySelectorAll(CARD_ADDRESSES);
            for (var i = 0; i < cards.length; ++i) {
                var c = cards[i];
                if (ADDRESS.test(c.textContent.trim()) && drawn(c)
                    && before.get(c) !== c.textContent)
                    return c;
            }
            var now = addressElements(body);
            for (var k = 0; k < now.length; ++k) {
                if (before.get(now[k]) !== now[k].textContent)
                    return now[k];
            }
            return null;
        };
        var target = row.nameEl || row.el;
        var started = Date.now();
        var shown = null;
        try {
            pointTo(row.el, target);
            shown = fresh();
            while (!shown && Date.now() - started < HOVER_MS) {
                await this.pause(HOVER_MS - (Date.now() - started), body, null, 0);
                shown = fresh();
            }
        } finally {
            pointAway(row.el, target);
        }
        // A click opens a row's pane only in a group's list: where the page
        // states no count, nothing is clicked.
        if (!shown && this.stated >= 0) {
            press(target);
            shown = fresh();
            while (!shown && Date.now() - started < REVEAL_MS) {
                await this.pause(REVEAL_MS - (Date.now() - started), body, null, 0);
                shown = fresh();
            }
        }
        if (!shown) {
            ++this.revealFailures;
            return null;
        }
        return clean(shown.textContent);
    };

    // After a scroll: what the page drew, once it has drawn it. A view left
    // partly empty is waited on, up to a second, for the page's redraw.
    Reading.prototype.afterScroll = async function () {
        var started = Date.now();
        await this.rowsWait(60);
        var taken = await this.collect();
        while (!taken.filled && Date.now() - started < REDRAW_MS) {
            var changed = await this.rowsWait(REDRAW_MS - (Date.now() - started));
            var more = await this.collect();
            more.added += taken.added;
            taken = more;
            if (!changed)
                break;
        }
        return taken;
    };

    // At the end of the list: presses "加载更多" where the page has it and
    // waits for more rows, long while the page shows it is fetching or its
    // count is not reached, briefly otherwise. Tells whether more came.
    Reading.prototype.growAtEnd = async function () {
        var started = Date.now();
        var control = this.moreControl();
        if (control)
            press(control);
        var scroller = this.scroller;
        var height = scroller ? scroller.scrollHeight : 0;
        var count = this.seen.size;
        var self = this;
        var fetching = function () {
            return !!self.moreControl() || self.loadingShown()
                || (self.stated >= 0 && self.seen.size < self.stated);
        };
        var longWait = !!control || fetching();
        while (Date.now() - started < (longWait ? BATCH_MS : REDRAW_MS)) {
            await this.rowsWait(250);
            await this.collect();
            if (this.seen.size > count || (scroller && scroller.scrollHeight > height + 1))
                return true;
            if (longWait && Date.now() - started > REDRAW_MS && !fetching())
                return false;
            this.moveProgress(this.progress / 100);
        }
        return false;
    };

    // A list that draws only the rows in view is read many views a step:
    // its scroller (a panel, not the page) is made about TALL_VIEWS views
    // high for the reading, so that the page draws that many more rows each
    // time. Only where the rows carry their addresses (rows that must be
    // pointed at have to be in the window) and the panel then still scrolls.
    // Gives back a function that restores the panel's own inline height.
    var TALL_VIEWS = 24;
    Reading.prototype.tallView = function () {
        var scroller = this.scroller;
        var view = scroller.clientHeight;
        var height = Math.min(TALL_VIEWS * view, scroller.scrollHeight - 2 * view);
        if (scroller === this.doc.scrollingElement || this.revealed.size || view <= 0
            || height < 3 * view)
            return null;
        var style = scroller.style;
        var attribute = scroller.getAttribute('style');
        var own = ['height', 'max-height', 'min-height'].map(function (name) {
            return [name, style.getPropertyValue(name), style.getPropertyPriority(name)];
        });
        var restored = false;
        var restore = function () {
            if (restored)
                return;
            restored = true;
            // The attribute as the page wrote it, where the page changed
            // nothing of it meanwhile.
            if (style.cssText === tall) {
                if (attribute === null)
                    scroller.removeAttribute('style');
                else
                    scroller.setAttribute('style', attribute);
                return;
            }
            own.forEach(function (p) {
                if (p[1])
                    style.setProperty(p[0], p[1], p[2]);
                else
                    style.removeProperty(p[0]);
            });
        };
        style.setProperty('max-height', 'none', 'important');
        style.setProperty('min-height', '0', 'important');
        style.setProperty('height', height + 'px', 'important');
        var tall = style.cssText;
        if (scroller.clientHeight < 2 * view || scroller.scrollHeight <= scroller.clientHeight + 1) {
            restore();
            return null;
        }
        this.shortView = view;
        return restore;
    };

    // Scrolls the list through from its start, on from where the reading
    // was (a list that scrolls itself back is scrolled on), and at its end
    // waits for it to grow.
    Reading.prototype.scrollList = async function (whole) {
        var scroller = this.scroller;
        var pos = scroller.scrollTop;
        if (!whole) {
            scroller.scrollTop = 0;
            pos = scroller.scrollTop;
            await this.afterScroll();
        }
        var restore = whole ? null : this.tallView();
        try {
            await this.scrollOn(whole, pos, restore);
        } finally {
            if (restore)
                restore();
        }
    };

    Reading.prototype.scrollOn = async function (whole, pos, restore) {
        var scroller = this.scroller;
        var retries = 0;
        var reach = 0;
        // Made taller, the view at the top is drawn only as high as it was:
        // the first step is the height it was.
        var view = restore ? this.shortView : Infinity;
        for (;;) {
            this.check();
            var height = Math.min(view, scroller.clientHeight);
            view = Infinity;
            var step = whole ? scroller.scrollHeight
                             : Math.max(pos + Math.max(this.rowHeight, height - this.rowHeight),
                                        reach - this.rowHeight);
            scroller.scrollTop = step;
            var now = scroller.scrollTop;
            if (now > pos + 0.5) {
                pos = now;
                retries = 0;
                var taken = await this.afterScroll();
                reach = taken.reach;
                // Scrolled back before it drew the rows here: once more.
                while (!taken.added && Math.abs(scroller.scrollTop - pos) > this.rowHeight
                       && retries++ < 3) {
                    scroller.scrollTop = pos;
                    taken = await this.afterScroll();
                }
                // A page that does not draw the taller view, or rows that
                // must be pointed at: on a view at a time, from here.
                if (restore && (!taken.filled || this.revealed.size)) {
                    restore();
                    restore = null;
                    scroller.scrollTop = Math.max(0, pos - this.rowHeight);
                    pos = scroller.scrollTop;
                    taken = await this.afterScroll();
                    reach = taken.reach;
                }
                var span = scroller.scrollHeight - scroller.clientHeight;
                this.moveProgress(span > 0 ? pos / span : 0.99);
                continue;
            }
            if (this.reached() || !(await this.growAtEnd()))
                return;
        }
    };

    // The pager beside the list: its control for the next page, or the
    // number after the current page's.
    Reading.prototype.pagerControl = function (pattern) {
        var container = this.found.container;
        for (var a = container.parentElement, up = 0; a && up < 5; a = a.parentElement, ++up) {
            var control = controlIn(a, container, function (text, el) {
                return pattern.test(text) && !disabled(el) && !isOpen(el)
                    && (!SYMBOL.test(text) && !/^\d+$/.test(text) || (clickable(el) && inPager(el)));
            });
            if (control)
                return control;
            if (pattern !== NEXT_PAGE)
                continue;
            var current = controlIn(a, container, function (text, el) {
                return /^\d+$/.test(text) && isOpen(el) && inPager(el);
            });
            if (current) {
                var next = String(parseInt(current.textContent.trim(), 10) + 1);
                var numbers = current.parentElement;
                if (numbers.parentElement && numbers.children.length < 2)
                    numbers = numbers.parentElement;
                control = controlIn(numbers, container, function (text, el) {
                    return text === next && !disabled(el) && clickable(el);
                });
                if (control)
                    return control;
            }
        }
        return null;
    };

    Reading.prototype.pageSignature = function () {
        var found = this.findAgain();
        if (!found)
            return '';
        var first = found.rows[0];
        return found.rows.length + '\u0001' + first.el.textContent + '\u0001'
            + found.rows[found.rows.length - 1].el.textContent;
    };

    // Waits up to `ms` for the list to show another page.
    Reading.prototype.pageChange = async function (before, ms) {
        var started = Date.now();
        var body = this.doc.body || this.doc.documentElement;
        while (Date.now() - started < ms) {
            await this.pause(Math.min(250, ms - (Date.now() - started)), body);
            if (this.pageSignature() !== before)
                return true;
        }
        return false;
    };

    // Follows the pager page by page, then goes back to the first page.
    Reading.prototype.followPages = async function () {
        var pages = 0;
        try {
            while (pages < MAX_PAGES && !this.reached()) {
                this.check();
                var next = this.pagerControl(NEXT_PAGE);
                if (!next)
                    break;
                var before = this.pageSignature();
                press(next);
                ++pages;
                if (!(await this.pageChange(before, BATCH_MS)))
                    break;
                await this.rowsWait(30);
                var count = this.seen.size;
                await this.collect();
                this.moveProgress(Math.min(0.99, pages / (pages + 2)));
                if (this.seen.size === count)
                    break;
            }
        } finally {
            var first = pages && !this.cancelled ? this.pagerControl(FIRST_PAGE) : null;
            if (first) {
                var signature = this.pageSignature();
                press(first);
                this.deadline = Math.max(this.deadline, Date.now() + 2000);
                await this.pageChange(signature, 2000).catch(function () {});
            }
        }
    };

    Reading.prototype.run = async function () {
        try {
            var first = this.found.rows[0].el;
            this.scroller = scrollerOf(first);
            var whole = !this.scroller || this.drawnWhole();
            this.startTop = this.scroller ? this.scroller.scrollTop : 0;
            if (whole)
                await this.collect();
            if (!this.reached()) {
                if (this.scroller && (!whole || this.moreControl() || this.loadingShown()
                                      || this.stated >= 0))
                    await this.scrollList(whole);
                else if (!this.scroller && (this.moreControl() || this.loadingShown() || this.stated >= 0))
                    while (!this.reached() && (await this.growAtEnd()))
                        ;
            }
            if (!this.reached())
                await this.followPages();
        } catch (e) {
            this.complete = false;
        }
        if (this.scroller)
            this.scroller.scrollTop = this.startTop;
        this.finish();
    };

    Reading.prototype.finish = function () {
        // Rows that showed names only, none of them an address: no list,
        // unless the page says how many friends it has.
        if (this.hold && this.stated < 0
            && !this.out.some(function (row) { return row.addresses.length > 0; }))
            this.out = [];
        this.done = true;
    };

    Reading.prototype.cancel = function () {
        this.cancelled = true;
        this.wakers.forEach(function (wake) { wake(false); });
        return this.poll();
    };

    // The rows read since the last poll (all at the end, for rows whose
    // addresses are shown only on demand), and how far the reading came.
    Reading.prototype.poll = function () {
        var answer = { done: this.done, progress: this.done ? 100 : this.progress,
                       meta: this.meta, boundMs: this.boundMs, rows: [] };
        if (!this.hold || this.done) {
            answer.rows = this.out.slice(this.sent);
            this.sent = this.out.length;
        }
        if (this.done) {
            answer.complete = this.complete;
            answer.cancelled = this.cancelled;
        }
        return answer;
    };

    // A reading the program gave up on (its page stopped answering) ends.
    var earlier = window.__qqfListReading;
    if (earlier && !earlier.done)
        earlier.cancel();
    window.__qqfListReading = new Reading(LIMITS);
    return window.__qqfListReading.start();
})(window.__qqfPage)
