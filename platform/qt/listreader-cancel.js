// Ends the reading listreader.js started; hands over what it read.
(function () {
    var reading = window.__qqfListReading;
    return reading ? reading.cancel() : null;
})()
