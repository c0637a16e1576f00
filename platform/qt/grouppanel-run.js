// Runs one command of the group panel's reader (grouppanel.js) with its
// arguments, which the program writes in as JSON for ARGUMENTS. Where this
// document has no reader yet, answers 'not installed': the program then
// sends the reader, this script after it.
(function (command, entry) {
    var panel = window.__qqfGroupPanel;
    return panel ? panel.run(command, entry) : 'not installed';
})(ARGUMENTS)
