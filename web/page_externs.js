/**
 * @fileoverview The names the program's own script (karometteran.js, minified by the closure
 * compiler) shares with the page's modules: the calls of page_contract.h and page_journal_store.h, on
 * Module.page and Module.keep. The compiler renames every other property; these it keeps, so
 * that both sides call each other by the same names.
 * @externs
 */
/* eslint no-unused-vars: "off" -- an externs file declares names and uses none */

/** @const */
const pageContract = {
  page: {
    start: function () {},
    show: function () {},
    put: function () {},
    placed: function () {},
    speak: function () {},
    setBeep: function () {},
    beep: function () {},
    fullScreen: function () {},
    wholeScale: function () {},
    waitForKey: function () {},
    waitFor: function () {},
    ended: function () {},
    cursor: function () {},
    title: function () {},
    toggleSound: function () {},
    toggleFlash: function () {},
    showHelp: function () {},
    paused: function () {},
    programSays: function () {},
  },
  keep: {
    open: function () {},
    load: function () {},
    copyLoaded: function () {},
    save: function () {},
    append: function () {},
    forget: function () {},
    setAside: function () {},
  },
};
