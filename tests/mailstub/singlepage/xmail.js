// The stand-in's new-version mail page: everything the user sees is drawn
// here from JSON fetched by form POST, and redrawn when the hash route changes.
(function () {
    'use strict';

    // The same numbers as in singlepagepages.h.
    var RowHeight = 40;
    var RowsInView = 12;
    var Overscan = 4;
    var RetNoSession = -3;

    var sid = new URLSearchParams(location.search).get('sid') || '';
    var main = null;
    var groups = null;
    // Answers to routes left behind are dropped.
    var routeToken = 0;
    var activeList = null;
    // How the address book draws a group's list: 'rows' (only the rows in
    // view), 'hover' and 'beside' (a list that grows by batches, the address
    // in a card on hover or beside the name), 'paged'.
    var layout = 'rows';
    var cardDelay = 0;

    function el(tag, className, text) {
        var e = document.createElement(tag);
        if (className)
            e.className = className;
        if (text !== undefined && text !== null)
            e.textContent = text;
        return e;
    }

    function account(nick, email) {
        var box = el('div', 'xmail-cmp-account');
        box.appendChild(el('span', 'cmp-account-nick', nick));
        box.appendChild(el('span', 'cmp-account-email', email));
        return box;
    }

    function post(path, fields) {
        var form = new URLSearchParams();
        form.set('sid', sid);
        form.set('r', String(Math.random()));
        Object.keys(fields || {}).forEach(function (name) { form.set(name, fields[name]); });
        return fetch(path, { method: 'POST', body: form, credentials: 'same-origin' })
            .then(function (response) { return response.json(); })
            .then(function (answer) {
                var ret = answer.head ? answer.head.ret : RetNoSession;
                if (ret === RetNoSession) {
                    location.href = '/login/login?errtype=sid';
                    throw new Error('session');
                }
                if (ret !== 0)
                    throw new Error(answer.head.msg || 'ret ' + ret);
                return answer.body;
            });
    }

    function drawFrame(home) {
        var root = el('div', 'xmail-page-root');
        var top = el('div', 'frame-topbar');
        top.appendChild(el('div', 'frame-logo', 'QQ邮箱'));
        var search = el('input', 'frame-search');
        search.type = 'text';
        search.placeholder = '搜索邮件';
        top.appendChild(search);
        if (layout === 'rows') {
            var me = account(home.account.nick, home.account.email);
            me.id = 'topAccount';
            top.appendChild(me);
        } else {
            top.classList.add('frame-header');
            var profile = el('div', 'xmail-cmp-profile-btn');
            var info = el('div', 'profile-user-info');
            info.appendChild(el('span', 'user-nick', home.account.nick));
            info.appendChild(el('span', 'user-email', home.account.email));
            profile.appendChild(info);
            top.appendChild(profile);
        }
        root.appendChild(top);

        var body = el('div', 'frame-body');
        var side = el('div', 'frame-sidebar');
        var compose = el('a', 'frame-sidebar-compose', '写信');
        compose.href = '#/compose/new';
        side.appendChild(compose);
        home.folders.forEach(function (folder) {
            var item = el('div', 'frame-sidebar-menu');
            item.setAttribute('data-sidebar-dir-id', String(folder.id));
            item.appendChild(el('span', 'sidebar-menu-text', folder.name));
            item.appendChild(el('span', 'sidebar-menu-total', folder.total ? String(folder.total) : ''));
            item.addEventListener('click', function () { location.hash = '#/list/' + folder.id + '/1'; });
            side.appendChild(item);
        });
        var contacts = el('div', 'frame-sidebar-menu frame-sidebar-contacts');
        contacts.id = 'sidebarContacts';
        contacts.appendChild(el('span', 'sidebar-menu-text', '通讯录'));
        contacts.addEventListener('click', function () { location.hash = '#/contacts'; });
        side.appendChild(contacts);
        body.appendChild(side);

        main = el('div', 'frame-main');
        body.appendChild(main);
        root.appendChild(body);
        document.body.appendChild(root);
    }

    function markSidebar(route) {
        document.querySelectorAll('.frame-sidebar-menu').forEach(function (item) {
            var id = item.getAttribute('data-sidebar-dir-id');
            var on = id ? route.indexOf('/list/' + id + '/') === 0 : route.indexOf('/contacts') === 0;
            item.classList.toggle('is-active', on);
        });
    }

    function message(text) {
        return el('div', 'frame-main-message', text);
    }

    function showMailList(folder, page, token) {
        post('/list/maillist', { dir: folder, page: page }).then(function (list) {
            if (token !== routeToken)
                return;
            var view = el('div', 'mail-list-page');
            view.appendChild(el('div', 'mail-list-page-title', list.name + '（共 ' + list.total + ' 封）'));
            list.list.forEach(function (mail) {
                var row = el('div', 'mail-list-page-item' + (mail.unread ? ' is-unread' : ''));
                row.setAttribute('data-mailid', mail.mailid);
                var check = el('label', 'mail-list-page-item-check');
                var box = el('input');
                box.type = 'checkbox';
                check.appendChild(box);
                row.appendChild(check);
                row.appendChild(account(mail.from.nick, mail.from.email));
                row.appendChild(el('span', 'mail-list-page-item-subject', mail.subject));
                row.appendChild(el('span', 'mail-list-page-item-abstract', mail.abstract));
                row.appendChild(el('span', 'mail-list-page-item-time', mail.time));
                view.appendChild(row);
            });
            if (list.list.length === 0)
                view.appendChild(message('文件夹里没有邮件'));
            main.replaceChildren(view);
        }).catch(function (error) { showError(error, token); });
    }

    function showCompose() {
        var view = el('div', 'compose-page');
        view.appendChild(el('div', 'compose-page-title', '写信'));
        [['composeTo', '收件人'], ['composeSubject', '主题']].forEach(function (pair) {
            var line = el('label', 'compose-page-line', pair[1]);
            var input = el('input');
            input.id = pair[0];
            input.type = 'text';
            line.appendChild(input);
            view.appendChild(line);
        });
        var content = el('textarea');
        content.id = 'composeContent';
        view.appendChild(content);
        main.replaceChildren(view);
    }

    function loadGroups() {
        if (groups)
            return Promise.resolve(groups);
        return post('/contact/grouplist', {}).then(function (answer) {
            groups = answer.groups;
            return groups;
        });
    }

    function groupPanel(openId) {
        var panel = el('div', 'contacts-group-panel');
        panel.appendChild(el('div', 'contacts-group-title', 'QQ好友'));
        groups.forEach(function (group) {
            var item = el('a', 'contacts-group-item' + (group.id === openId ? ' is-active' : ''));
            item.id = 'contactsGroup' + group.id;
            item.href = '#/contacts/qq/' + group.id;
            item.appendChild(el('span', 'contacts-group-name', group.name));
            item.appendChild(el('span', 'contacts-group-count', '(' + group.count + ')'));
            panel.appendChild(item);
        });
        return panel;
    }

    // Draws the rows in view and a few more, re-using the row elements: what a
    // list of thousands does to stay quick.
    function friendRows(friends) {
        var scroll = el('div', 'contacts-list-scroll');
        scroll.style.height = RowHeight * RowsInView + 'px';
        var spacer = el('div', 'contacts-list-spacer');
        spacer.style.height = RowHeight * friends.length + 'px';
        scroll.appendChild(spacer);
        var pool = [];
        var ticked = {};

        function makeRow() {
            var row = el('div', 'contacts-list-item');
            var check = el('label', 'contacts-item-check');
            var box = el('input');
            box.type = 'checkbox';
            box.addEventListener('change', function () {
                ticked[row.getAttribute('data-index')] = box.checked;
            });
            check.appendChild(box);
            row.appendChild(check);
            row.appendChild(account('', ''));
            row.appendChild(el('div', 'contacts-item-remark'));
            row.appendChild(el('div', 'contacts-item-phone'));
            return row;
        }

        function fill(row, index) {
            var f = friends[index];
            row.setAttribute('data-index', String(index));
            row.style.top = RowHeight * index + 'px';
            row.querySelector('input').checked = !!ticked[index];
            row.querySelector('.cmp-account-nick').textContent = f.nick;
            row.querySelector('.cmp-account-email').textContent = f.email;
            row.querySelector('.contacts-item-remark').textContent = f.remark;
            row.querySelector('.contacts-item-phone').textContent = f.phone;
        }

        function render() {
            var height = scroll.clientHeight || RowHeight * RowsInView;
            var first = Math.max(0, Math.floor(scroll.scrollTop / RowHeight) - Overscan);
            var last = Math.min(friends.length, Math.ceil((scroll.scrollTop + height) / RowHeight) + Overscan);
            var count = Math.max(0, last - first);
            while (pool.length < count) {
                var row = makeRow();
                pool.push(row);
                spacer.appendChild(row);
            }
            while (pool.length > count)
                spacer.removeChild(pool.pop());
            for (var i = 0; i < count; ++i)
                fill(pool[i], first + i);
        }

        scroll.addEventListener('scroll', render);
        return { element: scroll, render: render };
    }

    function showContacts(groupId, token) {
        loadGroups().then(function () {
            if (token !== routeToken)
                return;
            var view = el('div', 'contacts-page');
            view.appendChild(groupPanel(groupId));
            var listPanel = el('div', 'contacts-list-panel');
            view.appendChild(listPanel);
            main.replaceChildren(view);
            if (groupId === null) {
                listPanel.appendChild(message('选择左侧的分组，查看其中的好友'));
                return;
            }
            var group = groups.filter(function (g) { return g.id === groupId; })[0];
            if (layout === 'paged') {
                if (group)
                    listPanel.appendChild(el('div', 'contacts-list-title', group.name + ' (' + group.count + ')'));
                pagedList(listPanel, groupId, token);
                return;
            }
            if (group)
                listPanel.appendChild(el('div', 'contacts-list-title', group.name));
            if (layout !== 'rows') {
                growingList(listPanel, groupId, token);
                return;
            }
            var loading = message('正在加载…');
            listPanel.appendChild(loading);
            post('/contact/friendlist', { groupid: groupId }).then(function (answer) {
                if (token !== routeToken)
                    return;
                listPanel.removeChild(loading);
                var header = el('div', 'contacts-list-header');
                ['', '好友', '备注', '电话'].forEach(function (text) {
                    header.appendChild(el('span', 'contacts-list-header-cell', text));
                });
                listPanel.appendChild(header);
                activeList = friendRows(answer.list);
                listPanel.appendChild(activeList.element);
                activeList.render();
            }).catch(function (error) {
                if (token === routeToken)
                    loading.textContent = String(error.message || error);
            });
        }).catch(function (error) { showError(error, token); });
    }

    // A person as this layout draws one in a list: the nickname, and the
    // address beside it unless it shows on hover.
    function contactRow(f, index) {
        var row = el('div', 'contact-item');
        row.setAttribute('data-contact-index', String(index));
        var box = el('div', 'xmail-cmp-account');
        box.appendChild(el('span', 'cmp-account-nick', f.nick));
        if (layout === 'hover') {
            // Some people's card never comes (an account the service cannot look up).
            if (!f.nocard)
                hoverCard(row, f);
        }
        else
            box.appendChild(el('span', 'cmp-account-email', f.email));
        row.appendChild(box);
        return row;
    }

    // The card with the address, shown while the pointer rests on the row.
    var openCard = null;
    function closeCard() {
        if (openCard && openCard.parentNode)
            openCard.parentNode.removeChild(openCard);
        openCard = null;
    }
    function hoverCard(row, f) {
        var timer = null;
        function enter() {
            if (timer !== null || (openCard && openCard.owner === row))
                return;
            timer = setTimeout(function () {
                timer = null;
                if (!row.isConnected)
                    return;
                closeCard();
                var card = el('div', 'xmail-cmp-account-card');
                card.owner = row;
                card.appendChild(el('div', 'cmp-account-nick', f.nick));
                var address = el('div', 'cmp-email-address');
                address.appendChild(el('span', '', f.email));
                card.appendChild(address);
                var place = row.getBoundingClientRect();
                card.style.left = Math.round(place.left + 40) + 'px';
                card.style.top = Math.round(place.bottom + 2) + 'px';
                document.body.appendChild(card);
                openCard = card;
            }, cardDelay);
        }
        function leave(event) {
            if (event.type === 'mouseout' && event.relatedTarget && row.contains(event.relatedTarget))
                return;
            if (timer !== null) {
                clearTimeout(timer);
                timer = null;
            }
            if (openCard && openCard.owner === row)
                closeCard();
        }
        row.addEventListener('mouseenter', enter);
        row.addEventListener('mouseover', enter);
        row.addEventListener('mouseleave', leave);
        row.addEventListener('mouseout', leave);
    }

    // A list that fetches its next batch from the service when its scroller's
    // end is reached; the rows come after the network's delay.
    function growingList(listPanel, groupId, token) {
        var scroll = el('div', 'ui-float-scroll-body');
        scroll.style.height = RowHeight * RowsInView + 'px';
        var content = el('div', 'contacts-list-content');
        scroll.appendChild(content);
        var more = el('div', 'contacts-list-more', '加载更多');
        scroll.appendChild(more);
        listPanel.appendChild(scroll);
        var count = 0;
        var fetching = false;
        var done = false;
        var still = null;

        function fetchMore() {
            if (fetching || done || token !== routeToken)
                return;
            fetching = true;
            post('/contact/friendlist', { groupid: groupId, start: count }).then(function (answer) {
                fetching = false;
                if (token !== routeToken)
                    return;
                answer.list.forEach(function (f) { content.appendChild(contactRow(f, count++)); });
                if (!answer.more) {
                    done = true;
                    scroll.removeChild(more);
                } else if (atEnd()) {
                    fetchMore();
                }
            }).catch(function (error) {
                fetching = false;
                if (token === routeToken)
                    more.textContent = String(error.message || error);
            });
        }

        function atEnd() {
            return scroll.scrollTop + scroll.clientHeight >= scroll.scrollHeight - RowHeight;
        }

        scroll.addEventListener('scroll', function () {
            scroll.classList.add('ui-float-scroll-body-scrolling');
            clearTimeout(still);
            still = setTimeout(function () {
                scroll.classList.remove('ui-float-scroll-body-scrolling');
            }, 200);
            closeCard();
            if (atEnd())
                fetchMore();
        });
        more.addEventListener('click', fetchMore);
        fetchMore();
    }

    // A list in pages, each fetched when its number in the pager is clicked.
    function pagedList(listPanel, groupId, token) {
        var rows = el('div', 'contacts-page-list');
        var pager = el('div', 'contacts-pager');
        listPanel.appendChild(rows);
        listPanel.appendChild(pager);

        function link(className, text, page, enabled) {
            var a = el('a', className + (enabled ? '' : ' is-disabled'), text);
            if (enabled)
                a.addEventListener('click', function (event) {
                    event.preventDefault();
                    show(page);
                });
            return a;
        }

        function show(page) {
            post('/contact/friendlist', { groupid: groupId, page: page }).then(function (answer) {
                if (token !== routeToken)
                    return;
                var pages = Math.max(1, Math.ceil(answer.total / answer.pagesize));
                rows.replaceChildren();
                answer.list.forEach(function (f, i) {
                    rows.appendChild(contactRow(f, (page - 1) * answer.pagesize + i));
                });
                pager.replaceChildren(link('pager-prev', '上一页', page - 1, page > 1));
                for (var n = 1; n <= pages; ++n) {
                    var number = link('pager-num', String(n), n, n !== page);
                    if (n === page)
                        number.classList.add('is-current');
                    pager.appendChild(number);
                }
                pager.appendChild(link('pager-next', '下一页', page + 1, page < pages));
                pager.appendChild(el('span', 'pager-total', '共' + answer.total + '人'));
            }).catch(function (error) {
                if (token === routeToken)
                    rows.replaceChildren(message(String(error.message || error)));
            });
        }
        show(1);
    }

    function showError(error, token) {
        if (token === routeToken && error.message !== 'session')
            main.replaceChildren(message(String(error.message || error)));
    }

    function route() {
        var token = ++routeToken;
        activeList = null;
        closeCard();
        var path = location.hash.replace(/^#/, '');
        markSidebar(path);
        var match;
        if ((match = /^\/list\/(\d+)\/(\d+)$/.exec(path)))
            showMailList(Number(match[1]), Number(match[2]), token);
        else if (path === '/compose/new')
            showCompose();
        else if (path === '/contacts')
            showContacts(null, token);
        else if ((match = /^\/contacts\/qq\/(\d+)$/.exec(path)))
            showContacts(Number(match[1]), token);
        else
            location.replace('#/list/1/1');
    }

    post('/home/home', {}).then(function (home) {
        document.title = 'QQ邮箱 - ' + home.account.email;
        if (home.contacts) {
            layout = home.contacts.layout || 'rows';
            cardDelay = home.contacts.cardDelay || 0;
        }
        drawFrame(home);
        window.addEventListener('hashchange', route);
        window.addEventListener('resize', function () {
            if (activeList)
                activeList.render();
        });
        route();
    }).catch(function () {});
})();
