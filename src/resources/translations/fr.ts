<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>Français</translation>
    </message>
</context>
<context>
    <name>MirrorListData</name>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Expansion screen</source>
        <translation>Écran étendu</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetDialog</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_dialog.ui"/>
        <source>Don&apos;t prompt again</source>
        <translation>Ne plus afficher</translation>
    </message>
</context>
<context>
    <name>PincodeLineEdit</name>
    <message>
        <location filename="../../component/pincode_line_edit.cpp"/>
        <source>Please enter pincode</source>
        <translation>Saisissez le code de connexion</translation>
    </message>
</context>
<context>
    <name>RestartDialog</name>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Resolution has changed</source>
        <translation>La résolution de l’écran a changé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Please restart app to get better display</source>
        <translation>Redémarrez l’application pour un meilleur affichage de l’interface</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Restart app</source>
        <translation>Redémarrer l’application</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>CrashUploadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>ZentorWispClient has quit unexpectedly</source>
        <translation>L’application de partage d’écran s’est fermée de manière inattendue</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Please upload a bug report to help us analyze the issue</source>
        <translation>Envoyez le rapport d’erreur pour nous aider à analyser le problème</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Upload</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Agree</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Reject</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan</source>
        <translation>Programme d’amélioration de l’expérience utilisateur</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User protocol</source>
        <translation>Conditions d’utilisation</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Privacy policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan content ZENTOR</source>
        <translation>Participez au programme pour nous aider à améliorer ZENTOR grâce à des données d’utilisation anonymes.</translation>
    </message>
</context>
<context>
    <name>DkvxsInstallToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>First use configuration</source>
        <translation>Configuration de la première utilisation</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>We could start this app automatically when ZENTOR dongle inserted by install a service</source>
        <translation>Installez un service pour que cette application démarre automatiquement lorsque le dongle ZENTOR est branché.</translation>
    </message>
</context>
<context>
    <name>BackGuideTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Please complete the previous step first</source>
        <translation>Veuillez d’abord terminer l’étape précédente</translation>
    </message>
</context>
<context>
    <name>PermissionDialogFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Security and privacy</source>
        <translation>Sécurité et confidentialité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Can&apos;t get screen shot,</source>
        <translation>Impossible de capturer l’écran. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Screen recording permission management</source>
        <translation>Gestion de l’autorisation d’enregistrement de l’écran</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to touch back,</source>
        <translation>Impossible de piloter l’ordinateur par le tactile. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Auxiliary function permission management</source>
        <translation>Gestion de l’autorisation d’accessibilité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to get nearby devices,</source>
        <translation>Impossible de trouver les appareils à proximité. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Positioning Permissions</source>
        <translation>Autorisations de localisation</translation>
    </message>
</context>
<context>
    <name>PermissionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Go to open</source>
        <translation>Activer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>L’activation ne fonctionne pas ?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list</source>
        <translation>Cliquez sur %1, puis trouvez et cochez cette application dans la liste des applications</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list, no need to restart</source>
        <translation>Cliquez sur %1, puis trouvez et cochez cette application dans la liste des applications ; inutile de redémarrer</translation>
    </message>
</context>
<context>
    <name>InvalidPermission</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please follow the steps below</source>
        <translation>Suivez les étapes ci-dessous</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter privacy management</source>
        <translation>Cliquez ici pour ouvrir la gestion de la confidentialité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Find and click on the &quot;Screen Recording&quot; permission (or other permissions)</source>
        <translation>Trouvez l’autorisation « Enregistrement de l’écran » (ou une autre autorisation) et cliquez dessus</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Select this application and click &quot;-&quot; at the bottom to delete permissions</source>
        <translation>Sélectionnez cette application et cliquez sur « - » en bas pour supprimer l’autorisation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter the file location</source>
        <translation>Cliquez ici pour ouvrir l’emplacement du fichier</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Drag this app from the Finder into the screen recording permission list (or other permission list)</source>
        <translation>Faites glisser cette application depuis le Finder dans la liste des autorisations d’enregistrement de l’écran (ou une autre liste d’autorisations)</translation>
    </message>
</context>
<context>
    <name>ChooseScreenTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.ui"/>
        <source>Switch screen</source>
        <translation>Changer d’écran</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
</context>
<context>
    <name>MirrorWidget</name>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.ui"/>
        <source>The network is unstable, it is recommended to switch to the large screen hotspot</source>
        <translation>Le réseau est instable. Il est recommandé de passer au point d’accès de l’appareil</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Mirroring</source>
        <translation>Partage d’écran</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Wake up homepage</source>
        <translation>Afficher la fenêtre principale</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Pause mirror</source>
        <translation>Suspendre le partage d’écran</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Resume mirror</source>
        <translation>Reprendre le partage d’écran</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>The current network is unstable</source>
        <translation>Le réseau actuel est instable</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Screen share request rejected</source>
        <translation>Demande de partage d’écran refusée</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen to the device, please inform the user to turn off the do not disturb mode</source>
        <translation>Quelqu’un qui partage son écran sur l’appareil a activé le mode exclusif. Pour partager votre écran, demandez-lui de désactiver le mode exclusif.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
</context>
<context>
    <name>SwitchDeviceDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Are you sure to disconnect?</source>
        <translation>Voulez-vous vraiment vous déconnecter ?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>UpdateNewVersionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Find new version</source>
        <translation>Nouvelle version disponible</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Reminder next time</source>
        <translation>Me le rappeler plus tard</translation>
    </message>
</context>
<context>
    <name>UpdateDownloadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Install package downloading</source>
        <translation>Téléchargement du paquet d’installation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>UpdateSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Download success</source>
        <translation>Téléchargement réussi</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Exit and install</source>
        <translation>Quitter et installer</translation>
    </message>
</context>
<context>
    <name>UpdateFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Download fail</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Délai d’attente dépassé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_widget.cpp"/>
        <source>Upgrade to experience more features</source>
        <translation>Mettez à jour pour profiter de plus de fonctionnalités</translation>
    </message>
</context>
<context>
    <name>VirtualScreenErrorDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Expansion driver failed to open</source>
        <translation>Impossible de démarrer le pilote d’écran étendu</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>The current computer does not support the expansion screen driver function</source>
        <translation>Cet ordinateur ne prend pas en charge le pilote d’écran étendu</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
</context>
<context>
    <name>CodeVerifyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Please enter a four-bit verification code</source>
        <translation>Saisissez le code de vérification à quatre chiffres</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Input error</source>
        <translation>Saisie incorrecte</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Délai d’attente dépassé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Connection has been reset, please retry</source>
        <translation>La connexion a été réinitialisée, veuillez réessayer</translation>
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
        <translation>Connecter</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect code</source>
        <translation>Code de connexion</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Near devices</source>
        <translation>Appareils à proximité</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>LAN devices</source>
        <translation>Appareils du réseau</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Unknown device</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices nearby</source>
        <translation>Recherche d’appareils à proximité</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices on this network</source>
        <translation>Recherche d’appareils sur ce réseau</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for screens and windows to share</source>
        <translation>Recherche d’écrans et de fenêtres à partager</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>More</source>
        <translation>Plus</translation>
    </message>
</context>
<context>
    <name>ConnectDialog</name>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The current computer and the IFPD device are not in the same network and cannot be connected.</source>
        <translation>Cet ordinateur et l’appareil ne sont pas sur le même réseau et ne peuvent pas être connectés.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting</source>
        <translation>Connexion en cours</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Whether to connect to Wi-Fi:</source>
        <translation>Se connecter au Wi-Fi : </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting to Wi-Fi:</source>
        <translation>Connexion au Wi-Fi : </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device</source>
        <translation>Connexion à l’appareil en cours</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device %1</source>
        <translation>Connexion à l’appareil %1 en cours</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connect failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Unable to connect, please connect your current computer&apos;s WiFi to the hotspot of the IFPD device</source>
        <translation>Connexion impossible. Connectez le Wi-Fi de cet ordinateur au point d’accès de l’appareil </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Network switching  failed, please check the local and IFPD device network</source>
        <translation>Échec du changement de réseau. Vérifiez le réseau de cet ordinateur et celui de l’appareil </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The pincode has been entered incorrectly, please check again</source>
        <translation>Le code de connexion saisi est incorrect, veuillez le vérifier </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>There may be a problem with the current network, please recheck</source>
        <translation>Le réseau actuel rencontre peut-être un problème, veuillez le vérifier </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Error code</source>
        <translation>Code d’erreur </translation>
    </message>
</context>
<context>
    <name>CloseDialog</name>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Please confirm to exit the application</source>
        <translation>Voulez-vous vraiment quitter l’application ?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Exit the application</source>
        <translation>Quitter l’application</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
</context>
<context>
    <name>TouchBackFail</name>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Open fail</source>
        <translation>Échec de l’activation</translation>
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
        <translation>Le Bluetooth n’est pas activé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your system Bluetooth</source>
        <translation>Activez le Bluetooth de votre système</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>The microphone is not on</source>
        <translation>Le microphone n’est pas activé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your computer microphone</source>
        <translation>Activez le microphone de votre ordinateur</translation>
    </message>
</context>
<context>
    <name>UpdateGpuDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Graphics driver version is too old</source>
        <translation>La version du pilote graphique est trop ancienne</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
</context>
<context>
    <name>ExtendedFunctionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Extended functionality management</source>
        <translation>Gestion des fonctions étendues</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Ability to turn on/off installed extensions</source>
        <translation>Activer ou désactiver les extensions installées</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>PPT screen cast page flip annotation</source>
        <translation>Changement de page et annotation lors de la diffusion PPT</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Are you sure you want to disable</source>
        <translation>Confirmez la désactivation de</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>screen capture request</source>
        <translation>Demande de capture d’écran</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>The “Annotate” app on the receiving end requests a screenshot of each page of your current cast file, which can be used for annotation and editing on the receiving end.</source>
        <translation>L’application « Annotate » de l’appareil demande une capture de chaque page du fichier que vous partagez, afin de pouvoir l’annoter et le modifier sur l’appareil.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Note: The screenshots will be saved on the receiving end (which may be a public device) and there is a risk of information leakage. Please be careful to allow this operation on public devices.</source>
        <translation>Remarque : les captures seront enregistrées sur l’appareil (qui peut être un appareil public) et des informations risquent d’être divulguées. Soyez prudent avant d’autoriser cette opération sur un appareil public.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>FeatureGuide</name>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Original Zentor screen transfer assistant</source>
        <translation>L’assistant de partage d’écran Zentor d’origine</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more meeting needs</source>
        <translation>Pour répondre à plus de besoins en réunion</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Mirror screen transmission, extended screen transmission</source>
        <translation>Partage d’écran dupliqué et étendu</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Receiving and transferring files*</source>
        <translation>Réception et transfert de fichiers*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Device cross-end control*</source>
        <translation>Contrôle entre appareils*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>*Some functions require support from the receiving end device</source>
        <translation>*Certaines fonctions nécessitent la prise en charge par l’appareil</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Try it now</source>
        <translation>Essayer maintenant</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more</source>
        <translation>Pour répondre à plus de </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>meeting</source>
        <translation>besoins</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>needs</source>
        <translation> en réunion</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanDialog</name>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User Agreement and Privacy Policy</source>
        <translation>Conditions d’utilisation et politique de confidentialité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User experience plan content Zentor</source>
        <translation>Merci d’utiliser l’application de partage d’écran. Conformément à la loi, nous avons mis à jour nos Conditions d’utilisation et notre Politique de confidentialité, d’où cette notification. Nous appliquons en permanence des mesures de sécurité pour protéger vos informations. Nous collectons des informations d’utilisation en fonction des fonctionnalités des services que vous utilisez. Nous ne communiquons pas vos informations d’utilisation à des tiers et mettons tout en œuvre, conformément à la loi, pour protéger votre vie privée et vos données personnelles. Vous pouvez lire l’intégralité de nos Conditions d’utilisation et de notre Politique de confidentialité pour connaître nos engagements. En cliquant sur « Accepter », vous nous permettez de protéger vos données personnelles tout en vous fournissant nos produits et services.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Agree</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Reject and exit</source>
        <translation>Refuser et quitter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User protocol</source>
        <translation>Conditions d’utilisation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
</context>
<context>
    <name>DriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Driver install</source>
        <translation>Installation du pilote</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Install audio and video drivers to experience complete audio and video sharing. After successful installation, please restart this app and the conference app</source>
        <translation>Installez les pilotes audio et vidéo pour profiter du partage audio et vidéo complet. Une fois l’installation terminée, redémarrez cette application et l’application de visioconférence</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Restart app</source>
        <translation>Redémarrer l’application</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Go to install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>InstalledAndRebot</source>
        <translation>Installé. Prendra effet après le redémarrage de l’ordinateur</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Installed</source>
        <translation>Installé</translation>
    </message>
</context>
<context>
    <name>ByodDriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Driver install</source>
        <translation>Installation du pilote</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install the audio and video driver to experience complete audio and video sharing</source>
        <translation>Installez le pilote audio et vidéo pour profiter du partage audio et vidéo complet</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
</context>
<context>
    <name>PermissionListDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Due to system privacy requirements, please enable the following permissions</source>
        <translation>Conformément aux exigences de confidentialité du système, activez les autorisations suivantes</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>L’activation ne fonctionne pas ?</translation>
    </message>
</context>
<context>
    <name>PermissionListItem</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Installed</source>
        <translation>Installé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Opened</source>
        <translation>Activé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Go to open</source>
        <translation>Activer</translation>
    </message>
</context>
<context>
    <name>PermissionListItemFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Record screen</source>
        <translation>Enregistrement de l’écran</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Screen mirroring is available after turning it on</source>
        <translation>Une fois activé, vous pouvez partager votre écran</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Auxiliary control</source>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can touch the computer in the opposite direction on the large screen</source>
        <translation>Une fois activé, vous pouvez piloter l’ordinateur par le tactile depuis l’appareil</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Location</source>
        <translation>Localisation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain Wi-Fi information and discover nearby devices</source>
        <translation>Une fois activé, les informations Wi-Fi sont disponibles et les appareils à proximité peuvent être détectés</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Turn it on to discover nearby devices faster</source>
        <translation>Activez-le pour détecter plus vite les appareils à proximité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain ultrasonic information and discover nearby devices</source>
        <translation>Une fois activé, les signaux ultrasonores sont captés et les appareils à proximité peuvent être détectés</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Audio driver</source>
        <translation>Pilote audio</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After installation, you can experience audio sharing</source>
        <translation>Une fois installé, vous pouvez partager l’audio</translation>
    </message>
</context>
<context>
    <name>SavelogLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Saving logs to local</source>
        <translation>Enregistrement des journaux en local</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Logs are saved</source>
        <translation>Journaux enregistrés</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Log save path</source>
        <translation>Emplacement des journaux</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>%1：%2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Save failed, please try again</source>
        <translation>Échec de l’enregistrement, veuillez réessayer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Local log is empty</source>
        <translation>Le journal local est vide</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Insufficient system storage space</source>
        <translation>Espace de stockage du système insuffisant</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Feedback</source>
        <translation>Signaler un problème</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Type</source>
        <translation>Type de problème</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Description</source>
        <translation>Description du problème</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Upload Log</source>
        <translation>Envoyer le journal</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Communication</source>
        <translation>Coordonnées</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Problem phenomenon</source>
        <translation>Décrivez le problème</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share dropped</source>
        <translation>Partage d’écran interrompu</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share caton</source>
        <translation>Partage d’écran saccadé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Pair failed</source>
        <translation>Échec de l’appairage</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Other problems</source>
        <translation>Autres problèmes</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Phone number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Commit</source>
        <translation>Envoyer</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Failed to compress file, please try again</source>
        <translation>Échec de la compression du fichier, veuillez réessayer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Server exception, please try again later</source>
        <translation>Erreur du serveur, veuillez réessayer plus tard</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Uploading</source>
        <translation>Envoi en cours</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Feedback received, thanks for support</source>
        <translation>Commentaire reçu, merci de votre soutien</translation>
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
        <translation>Connectez-vous au réseau pour envoyer votre commentaire</translation>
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
        <translation>Se connecter avec un numéro de mobile</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>I have read and agree to the %1 and the %2</source>
        <translation>J&apos;ai lu et j&apos;accepte le %1 et la %2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>User agreement</source>
        <translation>Contrat d&apos;utilisation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Privacy policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Agree to the user agreement and the privacy policy</source>
        <translation>Accepter le contrat d&apos;utilisation et la politique de confidentialité</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Saisissez un numéro de mobile valide</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Saisissez le code SMS reçu</translation>
    </message>
</context>
<context>
    <name>TeamPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Choose your organization</source>
        <translation>Choisissez votre organisation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organizations</source>
        <translation>Organisations</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No organization</source>
        <translation>Aucune organisation</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Unnamed organization</source>
        <translation>Organisation sans nom</translation>
    </message>
</context>
<context>
    <name>WechatBindPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind your mobile number</source>
        <translation>Associez votre numéro de mobile</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Associez un numéro de mobile pour terminer la connexion</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind and log in</source>
        <translation>Associer et se connecter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Saisissez un numéro de mobile valide</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Saisissez le code SMS reçu</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Tips</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm logout?</source>
        <translation>Voulez-vous vraiment vous déconnecter ?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TeamNotExist</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Organization no longer exists</source>
        <translation>L’organisation n’existe plus</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>The organization you were using has been dissolved or you have been removed from it.</source>
        <translation>L’organisation que vous utilisiez a été dissoute ou vous en avez été retiré.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
</context>
<context>
    <name>LinkOfflineDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Account offline</source>
        <translation>Compte hors ligne</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Your login has expired or your account has logged in on another device. Please log in again.</source>
        <translation>Votre session a expiré ou votre compte s’est connecté sur un autre appareil. Veuillez vous reconnecter.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
</context>
<context>
    <name>AccountDeleteDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Account deleted</source>
        <translation>Compte supprimé</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>This account has been deleted and can no longer be used. Please log in with another account.</source>
        <translation>Ce compte a été supprimé et ne peut plus être utilisé. Veuillez vous connecter avec un autre compte.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
</context>
<context>
    <name>DialogManager</name>
    <message>
        <location filename="../../interrupt_dialog/dialog_manager/dialog_manager.cpp"/>
        <source>Refusing user experience plan will result in logging out</source>
        <translation>Refuser le programme d’amélioration de l’expérience utilisateur entraînera votre déconnexion</translation>
    </message>
</context>
<context>
    <name>ScanLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan to log in</source>
        <translation>Scanner pour se connecter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login QR code</source>
        <translation>Code QR de connexion</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login status</source>
        <translation>État de la connexion par scan</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login message</source>
        <translation>Message de la connexion par scan</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh QR code</source>
        <translation>Actualiser le code QR</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>Obtention du code QR...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code could not be shown</source>
        <translation>Le code QR ne peut pas être affiché</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an unusable QR code</source>
        <translation>Le service de connexion a envoyé un code QR inutilisable</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan the QR code with the mobile app to log in</source>
        <translation>Scannez le code QR avec l'application mobile pour vous connecter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scanned. Confirm the login on your phone.</source>
        <translation>Scanné. Confirmez la connexion sur votre téléphone</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>Le code QR a expiré. Actualisez-le pour réessayer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was rejected on the phone</source>
        <translation>La connexion a été refusée sur le téléphone</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>Connexion en cours...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Échec de la connexion, actualisez le code QR pour réessayer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Network error, check your connection and try again</source>
        <translation>Erreur réseau, vérifiez votre connexion et réessayez</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an answer that cannot be read</source>
        <translation>Le service de connexion a envoyé une réponse illisible</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service refused the request</source>
        <translation>Le service de connexion a refusé la demande</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service is not available, try again later</source>
        <translation>Le service de connexion n'est pas disponible, réessayez plus tard</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was not authorised, try again</source>
        <translation>La connexion n'a pas été autorisée, réessayez</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Demandes trop fréquentes, réessayez plus tard</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>No login session could be started, try again</source>
        <translation>Impossible de démarrer une session de connexion, réessayez</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, try again</source>
        <translation>Échec de la connexion, réessayez</translation>
    </message>
</context>
<context>
    <name>WechatLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Log in with WeChat</source>
        <translation>Se connecter avec WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat QR code</source>
        <translation>Code QR WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login status</source>
        <translation>État de la connexion WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login message</source>
        <translation>Message de la connexion WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh WeChat QR code</source>
        <translation>Actualiser le code QR WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>Obtention du code QR...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The WeChat QR code could not be shown</source>
        <translation>Le code QR WeChat ne peut pas être affiché</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat sent a QR code that is not a picture</source>
        <translation>WeChat a envoyé un code QR qui n'est pas une image</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scan the QR code with WeChat to log in</source>
        <translation>Scannez le code QR avec WeChat pour vous connecter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scanned. Confirm the login in WeChat.</source>
        <translation>Scanné. Confirmez la connexion dans WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>Le code QR a expiré. Actualisez-le pour réessayer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The login was cancelled in WeChat</source>
        <translation>La connexion a été annulée dans WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Échec de la connexion, actualisez le code QR pour réessayer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>Connexion en cours...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Bind your mobile number to finish the login</source>
        <translation>Associez votre numéro de mobile pour terminer la connexion</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Connecté</translation>
    </message>
</context>
<context>
    <name>SatisfactionSurveyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Help us improve the experience</source>
        <translation>Aidez-nous à améliorer l’expérience</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Would you like to recommend this product to others</source>
        <translation>Recommanderiez-vous ce produit à d’autres personnes ?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very unwilling</source>
        <translation>Pas du tout</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very willing to</source>
        <translation>Tout à fait</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Your subjective experience (option)</source>
        <translation>Votre ressenti (facultatif)</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.cpp"/>
        <source>Commit</source>
        <translation>Envoyer</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>User experience plan</source>
        <translation>Programme d’amélioration de l’expérience utilisateur</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Open source license</source>
        <translation>Licences open source</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Receiver</source>
        <translation>Appareil</translation>
    </message>
</context>
<context>
    <name>ByodPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>BYOM High Quality Mixed Conference</source>
        <translation>BYOM : conférence hybride de haute qualité</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Personal computers running videoconferencing softwares to support the use of audio/video equipment from the public equipment in the conference room</source>
        <translation>Utilisez les équipements audio et vidéo de la salle de réunion depuis votre ordinateur personnel et votre logiciel de visioconférence</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>Enabling &quot;ZENTOR-X20&quot; audio/video devices</source>
        <translation>Activation des périphériques audio/vidéo « ZENTOR-X20 »</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Driver init error, please try again</source>
        <translation>Échec de l’initialisation du pilote, veuillez réessayer</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Device removed</source>
        <translation>Appareil retiré</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Receiver function not opened</source>
        <translation>La fonction n’est pas activée sur l’appareil</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Someone is using it, please try again later</source>
        <translation>Quelqu’un l’utilise déjà, veuillez réessayer plus tard</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Request denied</source>
        <translation>Demande refusée</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Unknow error code:</source>
        <translation>Code d’erreur inconnu : </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Open success</source>
        <translation>Activation réussie</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Waiting for peer consent</source>
        <translation>En attente de l’accord de l’appareil</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>In a video conference, adjust the following settings:Microphone and speaker switch to ZENTOR-Audio,Camera switch to ZENTOR-Camera</source>
        <translation>Dans votre visioconférence, réglez les paramètres suivants : microphone et haut-parleur sur ZENTOR-Audio, caméra sur ZENTOR-Camera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Enabling &quot;%1&quot; audio/video devices</source>
        <translation>Activation des périphériques audio/vidéo « %1 »</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>BYOM switch</source>
        <translation>Interrupteur BYOM</translation>
    </message>
</context>
<context>
    <name>CameraControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Camera</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Image Flip</source>
        <translation>Retourner l’image</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Camera switch</source>
        <translation>Interrupteur de la caméra</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Image flip switch</source>
        <translation>Interrupteur de retournement de l’image</translation>
    </message>
</context>
<context>
    <name>DragArea</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/drag_area/drag_area.ui"/>
        <source>Click or drag and drop the file here to send it to the receiver</source>
        <translation>Cliquez ou glissez-déposez un fichier ici pour l’envoyer à l’appareil</translation>
    </message>
</context>
<context>
    <name>FileSharePage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>files share fail</source>
        <translation>Échec du partage de fichiers</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Got it</source>
        <translation>J’ai compris</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party refuses to receive the file</source>
        <translation>L’appareil refuse de recevoir le fichier</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Reject</source>
        <translation>Refuser</translation>
    </message>
    <message numerus="yes">
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Send file to you</source>
        <translation>
            <numerusform>vous envoie un fichier</numerusform>
            <numerusform>vous envoie %n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Files: %1 (%2)</source>
        <translation>Fichiers : %1 (%2)</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Accept</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Local disk is full</source>
        <translation>Le disque local est plein</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The file does not exist or has been deleted</source>
        <translation>Le fichier n’existe pas ou a été supprimé</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>file verify failed</source>
        <translation>Échec de la vérification du fichier</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>network error</source>
        <translation>Erreur réseau</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party interrupts the transmission</source>
        <translation>L’appareil a interrompu le transfert</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>open file failed</source>
        <translation>Impossible d’ouvrir le fichier</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Remote write file failed</source>
        <translation>Échec de l’écriture du fichier sur l’appareil</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>local write file failed</source>
        <translation>Échec de l’écriture du fichier en local</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>not enough disk space</source>
        <translation>Espace disque insuffisant</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>FrameRateStatistics</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.ui"/>
        <source>Frame rate</source>
        <translation>Fréquence d’images</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Fluent</source>
        <translation>Fluide</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Bad</source>
        <translation>Mauvais</translation>
    </message>
</context>
<context>
    <name>HistoryItem</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_item.cpp"/>
        <source>View in local file</source>
        <translation>Afficher dans le dossier local</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Recent</source>
        <translation>Récents</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Videos</source>
        <translation>Vidéos</translation>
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
        <translation>Aujourd’hui</translation>
    </message>
</context>
<context>
    <name>LevelBar</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/level_bar.ui"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>MicrophoneControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Input Level</source>
        <translation>Niveau d’entrée</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.cpp"/>
        <source>Microphone switch</source>
        <translation>Interrupteur du microphone</translation>
    </message>
</context>
<context>
    <name>NetworkDelayStatistic</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Delay</source>
        <translation>Latence</translation>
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
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Login</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the file sharing service to ensure information security</source>
        <translation>Connectez-vous pour utiliser le service de partage de fichiers et protéger vos informations</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the device control service to assist in meeting recording</source>
        <translation>Connectez-vous pour utiliser le service de contrôle des appareils et faciliter l’enregistrement des réunions</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the BYOM conference service and link the conference room equipment to hold a meeting</source>
        <translation>Connectez-vous pour utiliser le service de conférence BYOM et relier les équipements de la salle pour votre réunion</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.ui"/>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Touch</source>
        <translation>Tactile</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Exclusive mode</source>
        <translation>Mode exclusif</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Weak Net Mode</source>
        <translation>Réseau faible</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Hardware Acceleration</source>
        <translation>Accélération matérielle</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Full screen stretch</source>
        <translation>Étirer en plein écran</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Enhanced quality</source>
        <translation>Qualité améliorée</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Transmit sound</source>
        <translation>Partager l’audio</translation>
    </message>
</context>
<context>
    <name>SpeakerControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Speaker</source>
        <translation>Haut-parleur</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Volume Detection</source>
        <translation>Test du volume</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Detection</source>
        <translation>Tester</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.cpp"/>
        <source>Speaker switch</source>
        <translation>Interrupteur du haut-parleur</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Device info</source>
        <translation>Infos de l’appareil</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare Info</source>
        <translation>Infos du partage</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare duration</source>
        <translation>Durée du partage</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare score</source>
        <translation>Note du partage</translation>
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
        <translation>Bureau</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Click to share</source>
        <translation>Cliquez pour partager</translation>
    </message>
</context>
<context>
    <name>ConnectedPage</name>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Features</source>
        <translation>Fonctions</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Screen</source>
        <translation>Écran</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>BYOM</source>
        <translation>BYOM</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>File Share</source>
        <translation>Partage de fichiers</translation>
    </message>
</context>
<context>
    <name>MoreMenu</name>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Feedback</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Export logs</source>
        <translation>Exporter les journaux</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Ultrasonic discovery</source>
        <translation>Détection par ultrasons</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>UserInfoPanel</name>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Switch account</source>
        <translation>Changer de compte</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Log out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Delete account</source>
        <translation>Supprimer le compte</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Signed in</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Not signed in</source>
        <translation>Non connecté</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetBorder</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_border.cpp"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Log in</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Mobile number</source>
        <translation>Numéro de mobile</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Scan code</source>
        <translation>Scanner le code</translation>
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
        <translation>Fermer</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Network error. Check the connection and try again.</source>
        <translation>Erreur réseau. Vérifiez la connexion et réessayez.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server&apos;s answer could not be read. Try again later.</source>
        <translation>La réponse du serveur est illisible. Réessayez plus tard.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The mobile number or the verification code is wrong or has expired</source>
        <translation>Le numéro de mobile ou le code SMS est incorrect ou a expiré</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server is busy. Try again later.</source>
        <translation>Le serveur est occupé. Réessayez plus tard.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Your login has expired. Log in again.</source>
        <translation>Votre connexion a expiré. Connectez-vous à nouveau.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Requêtes trop fréquentes, réessayez plus tard</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server moved. Try again later.</source>
        <translation>Le serveur a changé d&apos;adresse. Réessayez plus tard.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Associez un numéro de mobile pour terminer la connexion</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The binding could not be finished. Scan the WeChat code again.</source>
        <translation>L&apos;association n&apos;a pas pu aboutir. Scannez à nouveau le code WeChat.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organization no longer exists</source>
        <translation>L&apos;organisation n&apos;existe plus</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No login session could be started. Try again later.</source>
        <translation>Impossible d&apos;ouvrir une session de connexion. Réessayez plus tard.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Login failed. Try again later.</source>
        <translation>Échec de la connexion. Réessayez plus tard.</translation>
    </message>
</context>
<context>
    <name>MobileCodeFields</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Mobile number</source>
        <translation>Numéro de mobile</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Verification code</source>
        <translation>Code SMS</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Get code</source>
        <translation>Obtenir le code</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Resend in %1 s</source>
        <translation>Renvoyer dans %1 s</translation>
    </message>
</context>
</TS>
