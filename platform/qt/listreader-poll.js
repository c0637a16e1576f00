// Asks the reading listreader.js started how far it has come.
(function () {
    var reading = window.__qqfListReading;
    return reading ? reading.poll() : null;
})()
