// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/MonitorView.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

namespace tarnlight::test {

// A MonitorView that records what the core asked of it and answers dialogs from a script.
class RecordingMonitorView : public MonitorView {
public:
    struct Message {
        QString title;
        QString text;
        Icon icon;
        Buttons buttons;
    };
    struct Dialog {
        QString title;
        QString initialPath;
        QString filter;
    };

    void SetControlVisible(const QString& objectName, bool visible) override {
        if (whenControlSet)
            whenControlSet(objectName);
        visibility[objectName] = visible;
    }
    void SetControlEnabled(const QString& objectName, bool enabled) override {
        if (whenControlSet)
            whenControlSet(objectName);
        enabled_[objectName] = enabled;
    }
    void SetControlFocus(const QString& objectName) override { focused = objectName; }
    void SetSpotListText(const QString& text) override {
        spotListText = text;
        ++spotListWrites;
    }
    void SetSpotListRoles(const QList<SpotLineRole>& roles) override { spotListRoles = roles; }
    // The splices change the recorded text and roles as a screen changes what it shows.
    void SpliceSpotListLines(const QList<SpotListSplice>& splices) override {
        QStringList lines = spotListText.split(QStringLiteral("\r\n"));
        spotListRoles.resize(lines.size(), SpotLineRole::Plain);
        for (const SpotListSplice& splice : splices) {
            lines.remove(splice.at, splice.removed);
            spotListRoles.remove(splice.at, splice.removed);
            for (qsizetype i = 0; i < splice.lines.size(); ++i) {
                lines.insert(splice.at + i, splice.lines.at(i));
                spotListRoles.insert(splice.at + i, splice.roles.at(i));
            }
        }
        spotListText = lines.join(QStringLiteral("\r\n"));
        ++spotListWrites;
    }
    TextSelection SpotListSelection() const override { return spotListSelection; }
    void ShowGatewayDecision(const QString& line) override { gatewayDecisions.append(line); }
    void SetWebsitesList(const QStringList& lines) override { websites = lines; }
    QString SelectedWebsiteLine() const override { return selectedWebsite; }
    void SetUTCTimeText(const QString& text) override { utcTimeText = text; }
    void SetRigStatus(const QString& text) override { rigStatus = text; }
    void SetWindowTitle(const QString& title) override { windowTitle = title; }
    void SetProgramTitle(const QString& text) override { programTitle = text; }
    void SetBusy(bool isBusy) override { busy = isBusy; }
    void ShowCentered() override {
        ++shows;
        if (whenShown)
            whenShown();
    }
    bool IsMinimized() const override { return minimized; }
    void RestoreWindow() override {
        minimized = false;
        ++restores;
    }
    int CurrentTab() const override { return tab; }
    void SetCurrentTab(int newTab) override { tab = newTab; }

    Button ShowMessage(const QString& title, const QString& text, Icon icon, Buttons buttons) override {
        messages.append({title, text, icon, buttons});
        return messageAnswers.isEmpty() ? Button::Ok : messageAnswers.takeFirst();
    }
    QString ChooseOpenFile(const QString& title, const QString& initialPath, const QString& filter) override {
        return answerDialog({title, initialPath, filter});
    }
    QString ChooseSaveFile(const QString& title, const QString& initialPath, const QString& filter) override {
        return answerDialog({title, initialPath, filter});
    }
    bool OpenInViewer(const QString& urlOrPath) override {
        opened.append(urlOrPath);
        return true;
    }
    bool ViewTextFile(const QString& path) override {
        viewed.append(path);
        return textEditorOpens;
    }
    void SetControlText(const QString& objectName, const QString& text) override { texts[objectName] = text; }

    // Visibility as last set; absent when never set.
    bool isVisible(const QString& objectName, bool otherwise = false) const {
        return visibility.value(objectName, otherwise);
    }
    bool isEnabled(const QString& objectName, bool otherwise = true) const {
        return enabled_.value(objectName, otherwise);
    }

    QHash<QString, bool> visibility;
    QHash<QString, bool> enabled_;
    QHash<QString, QString> texts; // label captions as last set
    QString focused; // the control that was last given the focus
    QString spotListText;
    QString rigStatus;
    int spotListWrites = 0;
    QList<SpotLineRole> spotListRoles;
    QString utcTimeText;
    QString windowTitle;
    QString programTitle;
    bool busy = false;
    bool minimized = false;
    int restores = 0;
    int shows = 0;
    std::function<void()> whenShown; // runs each time the window is shown, as a user might act then
    // Runs before a control is shown, hidden, enabled or disabled (a screen that fails can throw).
    std::function<void(const QString& objectName)> whenControlSet;
    int tab = 0;
    QList<Message> messages;
    QList<Button> messageAnswers; // answers to the next message boxes, in order (Ok when empty)
    QStringList fileAnswers;      // answers to the next file dialogs, in order (cancel when empty)
    QList<Dialog> dialogs;
    QStringList opened;
    QStringList viewed;
    bool textEditorOpens = true;     // what ViewTextFile answers
    QStringList websites;            // the lines of lstWebsites
    QStringList gatewayDecisions;    // the decision lines of the gateway, oldest first
    QString selectedWebsite;         // the selected line of lstWebsites, as the user left it
    TextSelection spotListSelection; // what the user double-clicked in the spot list

private:
    QString answerDialog(const Dialog& dialog) {
        dialogs.append(dialog);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
};

} // namespace tarnlight::test
