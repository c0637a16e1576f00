// Empties the pages' own stores of the documents shown, in every frame that
// can be reached; cookies and the cache are the profile's.
(function () {
    var clear = function (win) {
        try {
            win.localStorage.clear();
            win.sessionStorage.clear();
            if (win.indexedDB && win.indexedDB.databases)
                win.indexedDB.databases().then(function (all) {
                    all.forEach(function (db) { win.indexedDB.deleteDatabase(db.name); });
                });
            if (win.caches)
                win.caches.keys().then(function (keys) {
                    keys.forEach(function (key) { win.caches.delete(key); });
                });
        } catch (e) {
        }
        for (var i = 0; i < win.frames.length; ++i)
            clear(win.frames[i]);
    };
    clear(window);
    return true;
})()
