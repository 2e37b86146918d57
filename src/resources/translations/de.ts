<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>MirrorListData</name>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Expansion screen</source>
        <translation>Erweiterter Bildschirm</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetDialog</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_dialog.ui"/>
        <source>Don&apos;t prompt again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>PincodeLineEdit</name>
    <message>
        <location filename="../../component/pincode_line_edit.cpp"/>
        <source>Please enter pincode</source>
        <translation>Bitte Verbindungscode eingeben</translation>
    </message>
</context>
<context>
    <name>RestartDialog</name>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Resolution has changed</source>
        <translation>Die Bildschirmauflösung hat sich geändert</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Please restart app to get better display</source>
        <translation>Bitte starten Sie die Anwendung neu, um die Oberfläche besser darzustellen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Restart app</source>
        <translation>Anwendung neu starten</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CrashUploadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>ZentorWispClient has quit unexpectedly</source>
        <translation>Die Bildschirmfreigabe-Anwendung wurde unerwartet beendet</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Please upload a bug report to help us analyze the issue</source>
        <translation>Bitte laden Sie den Fehlerbericht hoch, damit wir das Problem analysieren können</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Agree</source>
        <translation>Zustimmen</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan</source>
        <translation>Programm zur Verbesserung der Benutzerfreundlichkeit</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User protocol</source>
        <translation>Nutzungsvereinbarung</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Privacy policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan content ZENTOR</source>
        <translation>Nehmen Sie am Programm teil und helfen Sie uns mit anonymen Nutzungsdaten, ZENTOR zu verbessern.</translation>
    </message>
</context>
<context>
    <name>DkvxsInstallToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>First use configuration</source>
        <translation>Einrichtung bei der ersten Verwendung</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>We could start this app automatically when ZENTOR dongle inserted by install a service</source>
        <translation>Installieren Sie einen Dienst, damit diese App automatisch startet, wenn der ZENTOR-Dongle eingesteckt wird.</translation>
    </message>
</context>
<context>
    <name>BackGuideTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Please complete the previous step first</source>
        <translation>Bitte schließen Sie zuerst den vorherigen Schritt ab</translation>
    </message>
</context>
<context>
    <name>PermissionDialogFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Security and privacy</source>
        <translation>Sicherheit und Datenschutz</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Can&apos;t get screen shot,</source>
        <translation>Bildschirmaufnahme nicht möglich. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Screen recording permission management</source>
        <translation>Berechtigungsverwaltung für Bildschirmaufnahme</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to touch back,</source>
        <translation>Rücksteuerung per Touch nicht möglich. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Auxiliary function permission management</source>
        <translation>Berechtigungsverwaltung für Bedienungshilfen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to get nearby devices,</source>
        <translation>Geräte in der Nähe können nicht gefunden werden. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Positioning Permissions</source>
        <translation>Ortungsberechtigungen</translation>
    </message>
</context>
<context>
    <name>PermissionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Go to open</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>Aktivierung wirkungslos?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list</source>
        <translation>Klicken Sie auf %1, suchen Sie diese Anwendung in der Liste und aktivieren Sie sie</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list, no need to restart</source>
        <translation>Klicken Sie auf %1, suchen Sie diese Anwendung in der Liste und aktivieren Sie sie; ein Neustart ist nicht nötig</translation>
    </message>
</context>
<context>
    <name>InvalidPermission</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please follow the steps below</source>
        <translation>Bitte folgen Sie den Schritten unten</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter privacy management</source>
        <translation>Hier klicken, um die Datenschutzverwaltung zu öffnen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Find and click on the &quot;Screen Recording&quot; permission (or other permissions)</source>
        <translation>Suchen Sie die Berechtigung „Bildschirmaufnahme“ (oder eine andere Berechtigung) und klicken Sie darauf</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Select this application and click &quot;-&quot; at the bottom to delete permissions</source>
        <translation>Wählen Sie diese Anwendung aus und klicken Sie unten auf „-“, um die Berechtigung zu entfernen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter the file location</source>
        <translation>Hier klicken, um den Speicherort der Datei zu öffnen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Drag this app from the Finder into the screen recording permission list (or other permission list)</source>
        <translation>Ziehen Sie diese App aus dem Finder in die Liste der Bildschirmaufnahme-Berechtigungen (oder eine andere Berechtigungsliste)</translation>
    </message>
</context>
<context>
    <name>ChooseScreenTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.ui"/>
        <source>Switch screen</source>
        <translation>Bildschirm wechseln</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
</context>
<context>
    <name>MirrorWidget</name>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.ui"/>
        <source>The network is unstable, it is recommended to switch to the large screen hotspot</source>
        <translation>Das Netzwerk ist instabil. Es wird empfohlen, zum Hotspot des Geräts zu wechseln</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Mirroring</source>
        <translation>Bildschirmfreigabe</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Wake up homepage</source>
        <translation>Hauptfenster anzeigen</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Pause mirror</source>
        <translation>Bildschirmfreigabe anhalten</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Resume mirror</source>
        <translation>Bildschirmfreigabe fortsetzen</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>The current network is unstable</source>
        <translation>Das aktuelle Netzwerk ist instabil</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Screen share request rejected</source>
        <translation>Anfrage zur Bildschirmfreigabe abgelehnt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen to the device, please inform the user to turn off the do not disturb mode</source>
        <translation>Jemand, der seinen Bildschirm auf dem Gerät freigibt, hat den Exklusivmodus aktiviert. Um Ihren Bildschirm freizugeben, bitten Sie diese Person, den Exklusivmodus auszuschalten.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>SwitchDeviceDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Are you sure to disconnect?</source>
        <translation>Möchten Sie die Verbindung wirklich trennen?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>UpdateNewVersionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Find new version</source>
        <translation>Neue Version gefunden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Reminder next time</source>
        <translation>Später erinnern</translation>
    </message>
</context>
<context>
    <name>UpdateDownloadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Install package downloading</source>
        <translation>Installationspaket wird heruntergeladen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>UpdateSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Download success</source>
        <translation>Download erfolgreich</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Exit and install</source>
        <translation>Beenden und installieren</translation>
    </message>
</context>
<context>
    <name>UpdateFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Download fail</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_widget.cpp"/>
        <source>Upgrade to experience more features</source>
        <translation>Aktualisieren Sie, um weitere Funktionen zu nutzen</translation>
    </message>
</context>
<context>
    <name>VirtualScreenErrorDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Expansion driver failed to open</source>
        <translation>Der Treiber für den erweiterten Bildschirm konnte nicht gestartet werden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>The current computer does not support the expansion screen driver function</source>
        <translation>Dieser Computer unterstützt den Treiber für den erweiterten Bildschirm nicht</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>CodeVerifyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Please enter a four-bit verification code</source>
        <translation>Bitte geben Sie den vierstelligen Bestätigungscode ein</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Input error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Connection has been reset, please retry</source>
        <translation>Die Verbindung wurde zurückgesetzt, bitte versuchen Sie es erneut</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect code</source>
        <translation>Verbindungscode</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Near devices</source>
        <translation>Geräte in der Nähe</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>LAN devices</source>
        <translation>Geräte im LAN</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Unknown device</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices nearby</source>
        <translation>Suche nach Geräten in der Nähe</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices on this network</source>
        <translation>Suche nach Geräten in diesem Netzwerk</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for screens and windows to share</source>
        <translation>Suche nach Bildschirmen und Fenstern zum Freigeben</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>ConnectDialog</name>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The current computer and the IFPD device are not in the same network and cannot be connected.</source>
        <translation>Dieser Computer und das Gerät befinden sich nicht im selben Netzwerk und können nicht verbunden werden.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting</source>
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Whether to connect to Wi-Fi:</source>
        <translation>Mit diesem WLAN verbinden: </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting to Wi-Fi:</source>
        <translation>Verbindung mit WLAN: </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device</source>
        <translation>Verbindung mit dem Gerät wird hergestellt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device %1</source>
        <translation>Verbindung mit dem Gerät %1 wird hergestellt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connect failed</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Unable to connect, please connect your current computer&apos;s WiFi to the hotspot of the IFPD device</source>
        <translation>Verbindung nicht möglich. Bitte verbinden Sie das WLAN dieses Computers mit dem Hotspot des Geräts </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Network switching  failed, please check the local and IFPD device network</source>
        <translation>Netzwerkwechsel fehlgeschlagen. Bitte prüfen Sie das Netzwerk dieses Computers und des Geräts </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The pincode has been entered incorrectly, please check again</source>
        <translation>Der Verbindungscode wurde falsch eingegeben, bitte prüfen Sie ihn erneut </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>There may be a problem with the current network, please recheck</source>
        <translation>Möglicherweise gibt es ein Problem mit dem aktuellen Netzwerk, bitte prüfen Sie es erneut </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Error code</source>
        <translation>Fehlercode </translation>
    </message>
</context>
<context>
    <name>CloseDialog</name>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Please confirm to exit the application</source>
        <translation>Möchten Sie die Anwendung wirklich beenden?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Exit the application</source>
        <translation>Anwendung beenden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
</context>
<context>
    <name>TouchBackFail</name>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Open fail</source>
        <translation>Aktivierung fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>UltrasonicFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Bluetooth not turned on</source>
        <translation>Bluetooth ist nicht eingeschaltet</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your system Bluetooth</source>
        <translation>Bitte schalten Sie Bluetooth in Ihrem System ein</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>The microphone is not on</source>
        <translation>Das Mikrofon ist nicht eingeschaltet</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your computer microphone</source>
        <translation>Bitte schalten Sie das Mikrofon Ihres Computers ein</translation>
    </message>
</context>
<context>
    <name>UpdateGpuDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Graphics driver version is too old</source>
        <translation>Die Version des Grafiktreibers ist zu alt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>ExtendedFunctionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Extended functionality management</source>
        <translation>Erweiterte Funktionen verwalten</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Ability to turn on/off installed extensions</source>
        <translation>Installierte Erweiterungen ein- oder ausschalten</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>PPT screen cast page flip annotation</source>
        <translation>Seitenwechsel und Anmerkungen bei PPT-Übertragung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Are you sure you want to disable</source>
        <translation>Diese Funktion deaktivieren:</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>screen capture request</source>
        <translation>Anfrage zur Bildschirmaufnahme</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>The “Annotate” app on the receiving end requests a screenshot of each page of your current cast file, which can be used for annotation and editing on the receiving end.</source>
        <translation>Die App „Annotate“ auf dem Gerät fordert von jeder Seite Ihrer aktuell freigegebenen Datei einen Screenshot an, um sie dort mit Anmerkungen versehen und bearbeiten zu können.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Note: The screenshots will be saved on the receiving end (which may be a public device) and there is a risk of information leakage. Please be careful to allow this operation on public devices.</source>
        <translation>Hinweis: Die Screenshots werden auf dem Gerät gespeichert, das öffentlich zugänglich sein kann; es besteht das Risiko, dass Informationen offengelegt werden. Erlauben Sie diesen Vorgang auf öffentlichen Geräten nur mit Vorsicht.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>FeatureGuide</name>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Original Zentor screen transfer assistant</source>
        <translation>Der originale Zentor-Assistent für die Bildschirmfreigabe</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more meeting needs</source>
        <translation>Für Besprechungen aller Art</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Mirror screen transmission, extended screen transmission</source>
        <translation>Gespiegelte und erweiterte Bildschirmfreigabe</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Receiving and transferring files*</source>
        <translation>Dateien empfangen und übertragen*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Device cross-end control*</source>
        <translation>Geräteübergreifende Steuerung*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>*Some functions require support from the receiving end device</source>
        <translation>*Einige Funktionen erfordern die Unterstützung des Geräts</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Try it now</source>
        <translation>Jetzt ausprobieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more</source>
        <translation>Für </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>meeting</source>
        <translation>Besprechungen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>needs</source>
        <translation> aller Art</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanDialog</name>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User Agreement and Privacy Policy</source>
        <translation>Nutzungsvereinbarung und Datenschutzerklärung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User experience plan content Zentor</source>
        <translation>Vielen Dank, dass Sie die Bildschirmfreigabe-Anwendung verwenden. Aufgrund gesetzlicher Vorgaben haben wir unsere Nutzungsvereinbarung und Datenschutzerklärung aktualisiert und informieren Sie daher hiermit. Wir setzen stets Sicherheitsmaßnahmen ein, um Ihre Daten zu schützen. Wir erfassen Nutzungsdaten entsprechend den Funktionen der Dienste, die Sie verwenden. Wir geben Ihre Nutzungsdaten nicht an Dritte weiter und tun im Rahmen des Gesetzes alles, um Ihre Privatsphäre und Ihre personenbezogenen Daten zu schützen. In der vollständigen Nutzungsvereinbarung und Datenschutzerklärung können Sie unsere Verpflichtungen nachlesen. Wenn Sie auf „Zustimmen“ klicken, schützen wir Ihre personenbezogenen Daten, während wir Ihnen Produkte und Dienste bereitstellen.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Agree</source>
        <translation>Zustimmen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Reject and exit</source>
        <translation>Ablehnen und beenden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User protocol</source>
        <translation>Nutzungsvereinbarung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
<context>
    <name>DriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Driver install</source>
        <translation>Treiberinstallation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Install audio and video drivers to experience complete audio and video sharing. After successful installation, please restart this app and the conference app</source>
        <translation>Installieren Sie die Audio- und Videotreiber, um Audio und Video vollständig freizugeben. Starten Sie nach der Installation bitte diese App und die Konferenz-App neu</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Restart app</source>
        <translation>App neu starten</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Go to install</source>
        <translation>Jetzt installieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>InstalledAndRebot</source>
        <translation>Installiert. Wird nach dem Neustart des Computers wirksam</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
</context>
<context>
    <name>ByodDriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Driver install</source>
        <translation>Treiberinstallation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install the audio and video driver to experience complete audio and video sharing</source>
        <translation>Installieren Sie den Audio- und Videotreiber, um Audio und Video vollständig freizugeben</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
</context>
<context>
    <name>PermissionListDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Due to system privacy requirements, please enable the following permissions</source>
        <translation>Aufgrund der Datenschutzvorgaben des Systems aktivieren Sie bitte die folgenden Berechtigungen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>Aktivierung wirkungslos?</translation>
    </message>
</context>
<context>
    <name>PermissionListItem</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Opened</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Go to open</source>
        <translation>Aktivieren</translation>
    </message>
</context>
<context>
    <name>PermissionListItemFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Record screen</source>
        <translation>Bildschirmaufnahme</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Screen mirroring is available after turning it on</source>
        <translation>Nach dem Aktivieren können Sie Ihren Bildschirm freigeben</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Auxiliary control</source>
        <translation>Bedienungshilfen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can touch the computer in the opposite direction on the large screen</source>
        <translation>Nach dem Aktivieren können Sie den Computer per Touch vom Gerät aus steuern</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Location</source>
        <translation>Ortung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain Wi-Fi information and discover nearby devices</source>
        <translation>Nach dem Aktivieren können WLAN-Informationen abgerufen und Geräte in der Nähe gefunden werden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Turn it on to discover nearby devices faster</source>
        <translation>Einschalten, um Geräte in der Nähe schneller zu finden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain ultrasonic information and discover nearby devices</source>
        <translation>Nach dem Aktivieren können Ultraschallsignale empfangen und Geräte in der Nähe gefunden werden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Audio driver</source>
        <translation>Audiotreiber</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After installation, you can experience audio sharing</source>
        <translation>Nach der Installation können Sie Audio freigeben</translation>
    </message>
</context>
<context>
    <name>SavelogLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Saving logs to local</source>
        <translation>Protokolle werden lokal gespeichert</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Logs are saved</source>
        <translation>Protokolle wurden gespeichert</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Log save path</source>
        <translation>Speicherort der Protokolle</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Save failed, please try again</source>
        <translation>Speichern fehlgeschlagen, bitte erneut versuchen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Local log is empty</source>
        <translation>Das lokale Protokoll ist leer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Insufficient system storage space</source>
        <translation>Nicht genügend Speicherplatz im System</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Feedback</source>
        <translation>Problem melden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Type</source>
        <translation>Art des Problems</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Description</source>
        <translation>Beschreibung des Problems</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Upload Log</source>
        <translation>Protokoll hochladen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Communication</source>
        <translation>Kontaktdaten</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Problem phenomenon</source>
        <translation>Beschreiben Sie das Problem</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share dropped</source>
        <translation>Bildschirmfreigabe unterbrochen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share caton</source>
        <translation>Bildschirmfreigabe ruckelt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Pair failed</source>
        <translation>Kopplung fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Other problems</source>
        <translation>Andere Probleme</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Commit</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Failed to compress file, please try again</source>
        <translation>Datei konnte nicht komprimiert werden, bitte erneut versuchen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Server exception, please try again later</source>
        <translation>Serverfehler, bitte versuchen Sie es später erneut</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Uploading</source>
        <translation>Wird hochgeladen</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Feedback received, thanks for support</source>
        <translation>Feedback erhalten, vielen Dank für Ihre Unterstützung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Please feedback after networking</source>
        <translation>Bitte senden Sie Ihr Feedback, sobald Sie mit dem Netzwerk verbunden sind</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in with mobile number</source>
        <translation>Mit Mobilnummer anmelden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>I have read and agree to the %1 and the %2</source>
        <translation>Ich habe die %1 und die %2 gelesen und stimme ihnen zu</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>User agreement</source>
        <translation>Nutzungsvereinbarung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Privacy policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Agree to the user agreement and the privacy policy</source>
        <translation>Der Nutzungsvereinbarung und der Datenschutzerklärung zustimmen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Geben Sie eine gültige Mobilnummer ein</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Geben Sie den erhaltenen SMS-Code ein</translation>
    </message>
</context>
<context>
    <name>TeamPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Choose your organization</source>
        <translation>Organisation auswählen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organizations</source>
        <translation>Organisationen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No organization</source>
        <translation>Keine Organisation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Unnamed organization</source>
        <translation>Unbenannte Organisation</translation>
    </message>
</context>
<context>
    <name>WechatBindPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind your mobile number</source>
        <translation>Mobilnummer verknüpfen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Binden Sie eine Mobilnummer, um die Anmeldung abzuschließen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind and log in</source>
        <translation>Binden und anmelden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Geben Sie eine gültige Mobilnummer ein</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Geben Sie den erhaltenen SMS-Code ein</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Tips</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm logout?</source>
        <translation>Wirklich abmelden?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TeamNotExist</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Organization no longer exists</source>
        <translation>Die Organisation existiert nicht mehr</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>The organization you were using has been dissolved or you have been removed from it.</source>
        <translation>Die Organisation, die Sie verwendet haben, wurde aufgelöst oder Sie wurden daraus entfernt.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>LinkOfflineDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Account offline</source>
        <translation>Konto offline</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Your login has expired or your account has logged in on another device. Please log in again.</source>
        <translation>Ihre Anmeldung ist abgelaufen oder Ihr Konto wurde auf einem anderen Gerät angemeldet. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>AccountDeleteDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Account deleted</source>
        <translation>Konto gelöscht</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>This account has been deleted and can no longer be used. Please log in with another account.</source>
        <translation>Dieses Konto wurde gelöscht und kann nicht mehr verwendet werden. Bitte melden Sie sich mit einem anderen Konto an.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>DialogManager</name>
    <message>
        <location filename="../../interrupt_dialog/dialog_manager/dialog_manager.cpp"/>
        <source>Refusing user experience plan will result in logging out</source>
        <translation>Wenn Sie das Programm zur Verbesserung der Benutzerfreundlichkeit ablehnen, werden Sie abgemeldet</translation>
    </message>
</context>
<context>
    <name>ScanLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan to log in</source>
        <translation>Zum Anmelden scannen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login QR code</source>
        <translation>Anmelde-QR-Code</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login status</source>
        <translation>Status der Scan-Anmeldung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login message</source>
        <translation>Meldung der Scan-Anmeldung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh QR code</source>
        <translation>QR-Code aktualisieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>QR-Code wird abgerufen...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code could not be shown</source>
        <translation>Der QR-Code kann nicht angezeigt werden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an unusable QR code</source>
        <translation>Der Anmeldedienst hat einen unbrauchbaren QR-Code gesendet</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan the QR code with the mobile app to log in</source>
        <translation>Scannen Sie den QR-Code mit der mobilen App, um sich anzumelden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scanned. Confirm the login on your phone.</source>
        <translation>Gescannt. Bestätigen Sie die Anmeldung auf Ihrem Telefon</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>Der QR-Code ist abgelaufen. Aktualisieren Sie ihn, um es erneut zu versuchen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was rejected on the phone</source>
        <translation>Die Anmeldung wurde auf dem Telefon abgelehnt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>Anmeldung läuft...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Anmeldung fehlgeschlagen. Aktualisieren Sie den QR-Code, um es erneut zu versuchen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Network error, check your connection and try again</source>
        <translation>Netzwerkfehler. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an answer that cannot be read</source>
        <translation>Der Anmeldedienst hat eine unlesbare Antwort gesendet</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service refused the request</source>
        <translation>Der Anmeldedienst hat die Anfrage abgelehnt</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service is not available, try again later</source>
        <translation>Der Anmeldedienst ist nicht verfügbar, versuchen Sie es später erneut</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was not authorised, try again</source>
        <translation>Die Anmeldung wurde nicht autorisiert, versuchen Sie es erneut</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Zu viele Anfragen, versuchen Sie es später erneut</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>No login session could be started, try again</source>
        <translation>Es konnte keine Anmeldesitzung gestartet werden, versuchen Sie es erneut</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, try again</source>
        <translation>Anmeldung fehlgeschlagen, versuchen Sie es erneut</translation>
    </message>
</context>
<context>
    <name>WechatLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Log in with WeChat</source>
        <translation>Mit WeChat anmelden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat QR code</source>
        <translation>WeChat-QR-Code</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login status</source>
        <translation>Status der WeChat-Anmeldung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login message</source>
        <translation>Meldung der WeChat-Anmeldung</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh WeChat QR code</source>
        <translation>WeChat-QR-Code aktualisieren</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>QR-Code wird abgerufen...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The WeChat QR code could not be shown</source>
        <translation>Der WeChat-QR-Code kann nicht angezeigt werden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat sent a QR code that is not a picture</source>
        <translation>WeChat hat einen QR-Code gesendet, der kein Bild ist</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scan the QR code with WeChat to log in</source>
        <translation>Scannen Sie den QR-Code mit WeChat, um sich anzumelden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scanned. Confirm the login in WeChat.</source>
        <translation>Gescannt. Bestätigen Sie die Anmeldung in WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>Der QR-Code ist abgelaufen. Aktualisieren Sie ihn, um es erneut zu versuchen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The login was cancelled in WeChat</source>
        <translation>Die Anmeldung wurde in WeChat abgebrochen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Anmeldung fehlgeschlagen. Aktualisieren Sie den QR-Code, um es erneut zu versuchen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>Anmeldung läuft...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Bind your mobile number to finish the login</source>
        <translation>Verknüpfen Sie Ihre Mobilnummer, um die Anmeldung abzuschließen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Angemeldet</translation>
    </message>
</context>
<context>
    <name>SatisfactionSurveyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Help us improve the experience</source>
        <translation>Helfen Sie uns, das Erlebnis zu verbessern</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Would you like to recommend this product to others</source>
        <translation>Würden Sie dieses Produkt weiterempfehlen?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very unwilling</source>
        <translation>Auf keinen Fall</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very willing to</source>
        <translation>Auf jeden Fall</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Your subjective experience (option)</source>
        <translation>Ihr persönlicher Eindruck (optional)</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.cpp"/>
        <source>Commit</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>User experience plan</source>
        <translation>Programm zur Verbesserung der Benutzerfreundlichkeit</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Open source license</source>
        <translation>Open-Source-Lizenzen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Receiver</source>
        <translation>Gerät</translation>
    </message>
</context>
<context>
    <name>ByodPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>BYOM High Quality Mixed Conference</source>
        <translation>BYOM – hochwertige hybride Konferenz</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Personal computers running videoconferencing softwares to support the use of audio/video equipment from the public equipment in the conference room</source>
        <translation>Auf Ihrem eigenen Computer mit Videokonferenzsoftware die Audio- und Videogeräte des Konferenzraums nutzen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>Enabling &quot;ZENTOR-X20&quot; audio/video devices</source>
        <translation>Audio-/Videogeräte „ZENTOR-X20“ werden aktiviert</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Driver init error, please try again</source>
        <translation>Treiberinitialisierung fehlgeschlagen, bitte erneut versuchen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Device removed</source>
        <translation>Gerät entfernt</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Receiver function not opened</source>
        <translation>Die Funktion ist auf dem Gerät nicht aktiviert</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Someone is using it, please try again later</source>
        <translation>Wird gerade von jemand anderem verwendet, bitte später erneut versuchen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Request denied</source>
        <translation>Anfrage abgelehnt</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Unknow error code:</source>
        <translation>Unbekannter Fehlercode: </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Open success</source>
        <translation>Erfolgreich aktiviert</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Waiting for peer consent</source>
        <translation>Warten auf Zustimmung des Geräts</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>In a video conference, adjust the following settings:Microphone and speaker switch to ZENTOR-Audio,Camera switch to ZENTOR-Camera</source>
        <translation>Passen Sie in der Videokonferenz folgende Einstellungen an: Mikrofon und Lautsprecher auf ZENTOR-Audio, Kamera auf ZENTOR-Camera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Enabling &quot;%1&quot; audio/video devices</source>
        <translation>Audio-/Videogeräte „%1“ werden aktiviert</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>BYOM switch</source>
        <translation>BYOM-Schalter</translation>
    </message>
</context>
<context>
    <name>CameraControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Image Flip</source>
        <translation>Bild spiegeln</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Camera switch</source>
        <translation>Kamera-Schalter</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Image flip switch</source>
        <translation>Schalter zum Spiegeln des Bildes</translation>
    </message>
</context>
<context>
    <name>DragArea</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/drag_area/drag_area.ui"/>
        <source>Click or drag and drop the file here to send it to the receiver</source>
        <translation>Klicken oder Datei hierher ziehen, um sie an das Gerät zu senden</translation>
    </message>
</context>
<context>
    <name>FileSharePage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>files share fail</source>
        <translation>Dateifreigabe fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party refuses to receive the file</source>
        <translation>Das Gerät lehnt den Empfang der Datei ab</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message numerus="yes">
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Send file to you</source>
        <translation>
            <numerusform>sendet Ihnen eine Datei</numerusform>
            <numerusform>sendet Ihnen %n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Files: %1 (%2)</source>
        <translation>Dateien: %1 (%2)</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Local disk is full</source>
        <translation>Die lokale Festplatte ist voll</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The file does not exist or has been deleted</source>
        <translation>Die Datei existiert nicht oder wurde gelöscht</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>file verify failed</source>
        <translation>Dateiprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>network error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party interrupts the transmission</source>
        <translation>Das Gerät hat die Übertragung abgebrochen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>open file failed</source>
        <translation>Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Remote write file failed</source>
        <translation>Schreiben der Datei auf dem Gerät fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>local write file failed</source>
        <translation>Lokales Schreiben der Datei fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>not enough disk space</source>
        <translation>Nicht genügend Speicherplatz</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>FrameRateStatistics</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.ui"/>
        <source>Frame rate</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Fluent</source>
        <translation>Flüssig</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Bad</source>
        <translation>Schlecht</translation>
    </message>
</context>
<context>
    <name>HistoryItem</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_item.cpp"/>
        <source>View in local file</source>
        <translation>Im lokalen Ordner anzeigen</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Recent</source>
        <translation>Zuletzt übertragen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Audios</source>
        <translation>Audio</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>PPT</source>
        <translation>PPT</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
</context>
<context>
    <name>LevelBar</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/level_bar.ui"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>MicrophoneControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Input Level</source>
        <translation>Eingangspegel</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.cpp"/>
        <source>Microphone switch</source>
        <translation>Mikrofon-Schalter</translation>
    </message>
</context>
<context>
    <name>NetworkDelayStatistic</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
</context>
<context>
    <name>NotLoginWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.ui"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the file sharing service to ensure information security</source>
        <translation>Bitte melden Sie sich an, um die Dateifreigabe zu nutzen – so bleiben Ihre Daten sicher</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the device control service to assist in meeting recording</source>
        <translation>Bitte melden Sie sich an, um die Gerätesteuerung zur Unterstützung der Besprechungsaufzeichnung zu nutzen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the BYOM conference service and link the conference room equipment to hold a meeting</source>
        <translation>Bitte melden Sie sich an, um den BYOM-Konferenzdienst zu nutzen und die Geräte des Konferenzraums für Ihre Besprechung zu verbinden</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.ui"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Touch</source>
        <translation>Touch</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Exclusive mode</source>
        <translation>Exklusivmodus</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Weak Net Mode</source>
        <translation>Schwaches Netz</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Hardware Acceleration</source>
        <translation>Hardware-Beschleunigung</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Full screen stretch</source>
        <translation>Vollbild strecken</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Enhanced quality</source>
        <translation>Bessere Qualität</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Transmit sound</source>
        <translation>Audio freigeben</translation>
    </message>
</context>
<context>
    <name>SpeakerControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Speaker</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Volume Detection</source>
        <translation>Lautstärketest</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Detection</source>
        <translation>Testen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.cpp"/>
        <source>Speaker switch</source>
        <translation>Lautsprecher-Schalter</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare Info</source>
        <translation>Freigabe-Info</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare duration</source>
        <translation>Freigabedauer</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare score</source>
        <translation>Freigabebewertung</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>/10</source>
        <translation>/10</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Click to share</source>
        <translation>Zum Freigeben klicken</translation>
    </message>
</context>
<context>
    <name>ConnectedPage</name>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Features</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Screen</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>BYOM</source>
        <translation>BYOM</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>File Share</source>
        <translation>Dateifreigabe</translation>
    </message>
</context>
<context>
    <name>MoreMenu</name>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Export logs</source>
        <translation>Protokolle exportieren</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Ultrasonic discovery</source>
        <translation>Ultraschallerkennung</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>UserInfoPanel</name>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Switch account</source>
        <translation>Konto wechseln</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Delete account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Signed in</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Not signed in</source>
        <translation>Nicht angemeldet</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetBorder</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_border.cpp"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Log in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Mobile number</source>
        <translation>Mobilnummer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Scan code</source>
        <translation>Code scannen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>WeChat</source>
        <translation>WeChat</translation>
    </message>
</context>
<context>
    <name>LoginPageBase</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Network error. Check the connection and try again.</source>
        <translation>Netzwerkfehler. Prüfen Sie die Verbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server&apos;s answer could not be read. Try again later.</source>
        <translation>Die Antwort des Servers konnte nicht gelesen werden. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The mobile number or the verification code is wrong or has expired</source>
        <translation>Die Mobilnummer oder der SMS-Code ist falsch oder abgelaufen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server is busy. Try again later.</source>
        <translation>Der Server ist ausgelastet. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Your login has expired. Log in again.</source>
        <translation>Ihre Anmeldung ist abgelaufen. Melden Sie sich erneut an.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Zu viele Anfragen, versuchen Sie es später erneut</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server moved. Try again later.</source>
        <translation>Der Server ist umgezogen. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Binden Sie eine Mobilnummer, um die Anmeldung abzuschließen</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The binding could not be finished. Scan the WeChat code again.</source>
        <translation>Die Bindung konnte nicht abgeschlossen werden. Scannen Sie den WeChat-Code erneut.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organization no longer exists</source>
        <translation>Die Organisation existiert nicht mehr</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No login session could be started. Try again later.</source>
        <translation>Es konnte keine Anmeldesitzung gestartet werden. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Login failed. Try again later.</source>
        <translation>Anmeldung fehlgeschlagen. Versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>MobileCodeFields</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Mobile number</source>
        <translation>Mobilnummer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Verification code</source>
        <translation>SMS-Code</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Get code</source>
        <translation>Code anfordern</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Resend in %1 s</source>
        <translation>Erneut in %1 s</translation>
    </message>
</context>
</TS>
