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
        var me = account(home.account.nick, home.account.email);
        me.id = 'topAccount';
        top.appendChild(me);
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
            if (group)
                listPanel.appendChild(el('div', 'contacts-list-title', group.name));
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

    function showError(error, token) {
        if (token === routeToken && error.message !== 'session')
            main.replaceChildren(message(String(error.message || error)));
    }

    function route() {
        var token = ++routeToken;
        activeList = null;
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
        drawFrame(home);
        window.addEventListener('hashchange', route);
        window.addEventListener('resize', function () {
            if (activeList)
                activeList.render();
        });
        route();
    }).catch(function () {});
})();
