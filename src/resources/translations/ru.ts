<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>Русский</translation>
    </message>
</context>
<context>
    <name>MirrorListData</name>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Expansion screen</source>
        <translation>Расширенный экран</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetDialog</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_dialog.ui"/>
        <source>Don&apos;t prompt again</source>
        <translation>Больше не показывать</translation>
    </message>
</context>
<context>
    <name>PincodeLineEdit</name>
    <message>
        <location filename="../../component/pincode_line_edit.cpp"/>
        <source>Please enter pincode</source>
        <translation>Введите код подключения</translation>
    </message>
</context>
<context>
    <name>RestartDialog</name>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Resolution has changed</source>
        <translation>Разрешение экрана изменилось</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Please restart app to get better display</source>
        <translation>Перезапустите приложение, чтобы интерфейс отображался лучше</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Restart app</source>
        <translation>Перезапустить приложение</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CrashUploadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>ZentorWispClient has quit unexpectedly</source>
        <translation>Приложение для демонстрации экрана неожиданно завершило работу</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Please upload a bug report to help us analyze the issue</source>
        <translation>Отправьте отчёт об ошибке, чтобы помочь нам разобраться в проблеме</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Upload</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Agree</source>
        <translation>Принять</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Reject</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan</source>
        <translation>Программа улучшения качества</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User protocol</source>
        <translation>Пользовательское соглашение</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Privacy policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan content ZENTOR</source>
        <translation>Участвуйте в программе и помогите нам улучшить ZENTOR с помощью анонимных данных об использовании.</translation>
    </message>
</context>
<context>
    <name>DkvxsInstallToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>First use configuration</source>
        <translation>Настройка при первом запуске</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>We could start this app automatically when ZENTOR dongle inserted by install a service</source>
        <translation>Установите службу, чтобы это приложение запускалось автоматически при подключении адаптера ZENTOR.</translation>
    </message>
</context>
<context>
    <name>BackGuideTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Please complete the previous step first</source>
        <translation>Сначала завершите предыдущий шаг</translation>
    </message>
</context>
<context>
    <name>PermissionDialogFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Security and privacy</source>
        <translation>Безопасность и конфиденциальность</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Can&apos;t get screen shot,</source>
        <translation>Не удаётся сделать снимок экрана. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Screen recording permission management</source>
        <translation>Управление разрешением на запись экрана</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to touch back,</source>
        <translation>Не удаётся управлять компьютером касанием. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Auxiliary function permission management</source>
        <translation>Управление разрешением универсального доступа</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to get nearby devices,</source>
        <translation>Не удаётся найти устройства поблизости. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Positioning Permissions</source>
        <translation>Разрешения на геолокацию</translation>
    </message>
</context>
<context>
    <name>PermissionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Go to open</source>
        <translation>Включить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>Включено, но не работает?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list</source>
        <translation>Перейдите в раздел «%1», найдите это приложение в списке приложений и отметьте его</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list, no need to restart</source>
        <translation>Перейдите в раздел «%1», найдите это приложение в списке приложений и отметьте его. Перезапуск не нужен</translation>
    </message>
</context>
<context>
    <name>InvalidPermission</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please follow the steps below</source>
        <translation>Выполните следующие действия</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter privacy management</source>
        <translation>Нажмите здесь, чтобы открыть настройки конфиденциальности</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Find and click on the &quot;Screen Recording&quot; permission (or other permissions)</source>
        <translation>Найдите разрешение «Запись экрана» (или другое разрешение) и нажмите на него</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Select this application and click &quot;-&quot; at the bottom to delete permissions</source>
        <translation>Выберите это приложение и нажмите «-» внизу, чтобы удалить разрешение</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter the file location</source>
        <translation>Нажмите здесь, чтобы открыть расположение файла</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Drag this app from the Finder into the screen recording permission list (or other permission list)</source>
        <translation>Перетащите это приложение из Finder в список разрешений на запись экрана (или в другой список разрешений)</translation>
    </message>
</context>
<context>
    <name>ChooseScreenTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.ui"/>
        <source>Switch screen</source>
        <translation>Сменить экран</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Disconnect</source>
        <translation>Отключиться</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
</context>
<context>
    <name>MirrorWidget</name>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.ui"/>
        <source>The network is unstable, it is recommended to switch to the large screen hotspot</source>
        <translation>Сеть нестабильна, рекомендуется переключиться на точку доступа устройства</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Mirroring</source>
        <translation>Демонстрация</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Wake up homepage</source>
        <translation>Показать главное окно</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Pause mirror</source>
        <translation>Приостановить демонстрацию</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Resume mirror</source>
        <translation>Продолжить демонстрацию</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>The current network is unstable</source>
        <translation>Текущая сеть нестабильна</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Screen share request rejected</source>
        <translation>Запрос на демонстрацию экрана отклонён</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen to the device, please inform the user to turn off the do not disturb mode</source>
        <translation>Кто-то, кто ведёт демонстрацию экрана на устройстве, включил монопольный режим. Чтобы начать демонстрацию своего экрана, попросите его отключить монопольный режим.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>SwitchDeviceDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Are you sure to disconnect?</source>
        <translation>Вы действительно хотите отключиться?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UpdateNewVersionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Find new version</source>
        <translation>Найдена новая версия</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Reminder next time</source>
        <translation>Напомнить позже</translation>
    </message>
</context>
<context>
    <name>UpdateDownloadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Install package downloading</source>
        <translation>Загрузка установочного пакета</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UpdateSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Download success</source>
        <translation>Загрузка завершена</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Exit and install</source>
        <translation>Выйти и установить</translation>
    </message>
</context>
<context>
    <name>UpdateFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Download fail</source>
        <translation>Ошибка загрузки</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Время ожидания истекло</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_widget.cpp"/>
        <source>Upgrade to experience more features</source>
        <translation>Обновитесь, чтобы получить больше возможностей</translation>
    </message>
</context>
<context>
    <name>VirtualScreenErrorDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Expansion driver failed to open</source>
        <translation>Не удалось запустить драйвер расширенного экрана</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>The current computer does not support the expansion screen driver function</source>
        <translation>Этот компьютер не поддерживает драйвер расширенного экрана</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>CodeVerifyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Please enter a four-bit verification code</source>
        <translation>Введите четырёхзначный код подтверждения</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Input error</source>
        <translation>Ошибка ввода</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Время ожидания истекло</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Connection has been reset, please retry</source>
        <translation>Соединение было сброшено, повторите попытку</translation>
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
        <translation>Подключиться</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Disconnect</source>
        <translation>Отключиться</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect code</source>
        <translation>Код подключения</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Near devices</source>
        <translation>Устройства рядом</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>LAN devices</source>
        <translation>Устройства в сети</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Unknown device</source>
        <translation>Неизвестное устройство</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices nearby</source>
        <translation>Поиск устройств рядом</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices on this network</source>
        <translation>Поиск устройств в этой сети</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for screens and windows to share</source>
        <translation>Поиск экранов и окон для показа</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Account</source>
        <translation>Аккаунт</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>ConnectDialog</name>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The current computer and the IFPD device are not in the same network and cannot be connected.</source>
        <translation>Этот компьютер и устройство находятся в разных сетях, подключение невозможно.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting</source>
        <translation>Подключение</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Whether to connect to Wi-Fi:</source>
        <translation>Подключиться к Wi-Fi: </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting to Wi-Fi:</source>
        <translation>Подключение к Wi-Fi: </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device</source>
        <translation>Устанавливается соединение с устройством</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device %1</source>
        <translation>Устанавливается соединение с устройством %1</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connect failed</source>
        <translation>Не удалось подключиться</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Unable to connect, please connect your current computer&apos;s WiFi to the hotspot of the IFPD device</source>
        <translation>Не удаётся подключиться. Подключите Wi-Fi этого компьютера к точке доступа устройства </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Network switching  failed, please check the local and IFPD device network</source>
        <translation>Не удалось сменить сеть. Проверьте сеть этого компьютера и устройства </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The pincode has been entered incorrectly, please check again</source>
        <translation>Код подключения введён неверно, проверьте его ещё раз </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>There may be a problem with the current network, please recheck</source>
        <translation>Возможно, с текущей сетью что-то не так, проверьте её ещё раз </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Error code</source>
        <translation>Код ошибки </translation>
    </message>
</context>
<context>
    <name>CloseDialog</name>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Please confirm to exit the application</source>
        <translation>Вы действительно хотите выйти из приложения?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Exit the application</source>
        <translation>Выйти из приложения</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
</context>
<context>
    <name>TouchBackFail</name>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Open fail</source>
        <translation>Не удалось включить</translation>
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
        <translation>Bluetooth не включён</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your system Bluetooth</source>
        <translation>Включите Bluetooth в системе</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>The microphone is not on</source>
        <translation>Микрофон не включён</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your computer microphone</source>
        <translation>Включите микрофон компьютера</translation>
    </message>
</context>
<context>
    <name>UpdateGpuDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Graphics driver version is too old</source>
        <translation>Версия графического драйвера устарела</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>ExtendedFunctionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Extended functionality management</source>
        <translation>Управление дополнительными функциями</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Ability to turn on/off installed extensions</source>
        <translation>Включение и отключение установленных расширений</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>PPT screen cast page flip annotation</source>
        <translation>Листание и пометки при показе PPT</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Are you sure you want to disable</source>
        <translation>Вы действительно хотите отключить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>screen capture request</source>
        <translation>Запрос на снимок экрана</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>The “Annotate” app on the receiving end requests a screenshot of each page of your current cast file, which can be used for annotation and editing on the receiving end.</source>
        <translation>Приложение «Annotate» на устройстве запрашивает снимок каждой страницы показываемого файла, чтобы на устройстве можно было делать пометки и редактировать его.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Note: The screenshots will be saved on the receiving end (which may be a public device) and there is a risk of information leakage. Please be careful to allow this operation on public devices.</source>
        <translation>Примечание: снимки будут сохранены на устройстве (оно может быть общедоступным), поэтому существует риск утечки информации. Разрешайте эту операцию на общедоступных устройствах с осторожностью.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>FeatureGuide</name>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Original Zentor screen transfer assistant</source>
        <translation>Оригинальный помощник Zentor для демонстрации экрана</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more meeting needs</source>
        <translation>Для любых задач совещаний</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Mirror screen transmission, extended screen transmission</source>
        <translation>Демонстрация экрана: дублирование и расширение</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Receiving and transferring files*</source>
        <translation>Приём и передача файлов*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Device cross-end control*</source>
        <translation>Управление между устройствами*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>*Some functions require support from the receiving end device</source>
        <translation>*Некоторые функции требуют поддержки со стороны устройства</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Try it now</source>
        <translation>Попробовать</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more</source>
        <translation>Для любых </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>meeting</source>
        <translation>задач</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>needs</source>
        <translation> совещаний</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanDialog</name>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User Agreement and Privacy Policy</source>
        <translation>Пользовательское соглашение и политика конфиденциальности</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User experience plan content Zentor</source>
        <translation>Благодарим вас за использование приложения для демонстрации экрана. В соответствии с требованиями закона мы обновили Пользовательское соглашение и Политику конфиденциальности и поэтому отправляем вам это уведомление. Мы всегда принимаем меры безопасности для защиты ваших данных. Мы собираем сведения об использовании в зависимости от функций сервисов, которыми вы пользуетесь. Мы не передаём сведения об использовании третьим лицам и в соответствии с законом делаем всё возможное для защиты вашей конфиденциальности и персональных данных. Полные тексты Пользовательского соглашения и Политики конфиденциальности описывают наши обязательства. Нажимая «Принять», вы позволяете нам защищать ваши персональные данные при предоставлении продуктов и услуг.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Agree</source>
        <translation>Принять</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Reject and exit</source>
        <translation>Отклонить и выйти</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User protocol</source>
        <translation>Пользовательское соглашение</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Privacy Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
</context>
<context>
    <name>DriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Driver install</source>
        <translation>Установка драйвера</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Install audio and video drivers to experience complete audio and video sharing. After successful installation, please restart this app and the conference app</source>
        <translation>Установите аудио- и видеодрайверы для полноценной передачи звука и видео. После установки перезапустите это приложение и приложение для конференций</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Restart app</source>
        <translation>Перезапустить приложение</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Go to install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>InstalledAndRebot</source>
        <translation>Установлено. Вступит в силу после перезагрузки компьютера</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Installed</source>
        <translation>Установлено</translation>
    </message>
</context>
<context>
    <name>ByodDriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Driver install</source>
        <translation>Установка драйвера</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install the audio and video driver to experience complete audio and video sharing</source>
        <translation>Установите аудио- и видеодрайвер для полноценной передачи звука и видео</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
</context>
<context>
    <name>PermissionListDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Due to system privacy requirements, please enable the following permissions</source>
        <translation>В соответствии с требованиями конфиденциальности системы включите следующие разрешения</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>Включено, но не работает?</translation>
    </message>
</context>
<context>
    <name>PermissionListItem</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Installed</source>
        <translation>Установлено</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Opened</source>
        <translation>Включено</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Go to open</source>
        <translation>Включить</translation>
    </message>
</context>
<context>
    <name>PermissionListItemFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Record screen</source>
        <translation>Запись экрана</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Screen mirroring is available after turning it on</source>
        <translation>После включения можно начать демонстрацию экрана</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Auxiliary control</source>
        <translation>Универсальный доступ</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can touch the computer in the opposite direction on the large screen</source>
        <translation>После включения вы сможете управлять компьютером касаниями с устройства</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Location</source>
        <translation>Геолокация</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain Wi-Fi information and discover nearby devices</source>
        <translation>После включения можно получать сведения о Wi-Fi и находить устройства поблизости</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Turn it on to discover nearby devices faster</source>
        <translation>Включите, чтобы быстрее находить устройства поблизости</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Microphone</source>
        <translation>Микрофон</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain ultrasonic information and discover nearby devices</source>
        <translation>После включения можно принимать ультразвуковые сигналы и находить устройства поблизости</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Audio driver</source>
        <translation>Аудиодрайвер</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After installation, you can experience audio sharing</source>
        <translation>После установки можно передавать звук</translation>
    </message>
</context>
<context>
    <name>SavelogLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Saving logs to local</source>
        <translation>Сохранение журналов на компьютере</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Logs are saved</source>
        <translation>Журналы сохранены</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Log save path</source>
        <translation>Путь к журналам</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Save failed, please try again</source>
        <translation>Не удалось сохранить, повторите попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Local log is empty</source>
        <translation>Локальный журнал пуст</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Insufficient system storage space</source>
        <translation>Недостаточно места в хранилище системы</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Feedback</source>
        <translation>Сообщить о проблеме</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Type</source>
        <translation>Тип проблемы</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Description</source>
        <translation>Описание проблемы</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Upload Log</source>
        <translation>Отправить журнал</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Communication</source>
        <translation>Контакты</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Problem phenomenon</source>
        <translation>Признаки проблемы</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share dropped</source>
        <translation>Демонстрация экрана прервалась</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share caton</source>
        <translation>Демонстрация экрана подтормаживает</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Pair failed</source>
        <translation>Ошибка сопряжения</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Other problems</source>
        <translation>Другие проблемы</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Phone number</source>
        <translation>Номер телефона</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Commit</source>
        <translation>Отправить</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Failed to compress file, please try again</source>
        <translation>Не удалось сжать файл, повторите попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Server exception, please try again later</source>
        <translation>Ошибка сервера, повторите попытку позже</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Uploading</source>
        <translation>Отправка</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Feedback received, thanks for support</source>
        <translation>Отзыв получен, спасибо за поддержку</translation>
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
        <translation>Подключитесь к сети, чтобы отправить отзыв</translation>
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
        <translation>Вход по номеру мобильного телефона</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>I have read and agree to the %1 and the %2</source>
        <translation>Я прочитал(а) и принимаю %1 и %2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>User agreement</source>
        <translation>Пользовательское соглашение</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Privacy policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Agree to the user agreement and the privacy policy</source>
        <translation>Принять пользовательское соглашение и политику конфиденциальности</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in</source>
        <translation>Войти</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Введите правильный номер мобильного телефона</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Введите полученный код из SMS</translation>
    </message>
</context>
<context>
    <name>TeamPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Choose your organization</source>
        <translation>Выберите организацию</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organizations</source>
        <translation>Организации</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No organization</source>
        <translation>Нет организаций</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Unnamed organization</source>
        <translation>Организация без названия</translation>
    </message>
</context>
<context>
    <name>WechatBindPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind your mobile number</source>
        <translation>Привяжите номер мобильного телефона</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Привяжите номер мобильного телефона, чтобы завершить вход</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind and log in</source>
        <translation>Привязать и войти</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Введите правильный номер мобильного телефона</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Введите полученный код из SMS</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Tips</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm logout?</source>
        <translation>Выйти из учётной записи?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TeamNotExist</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Organization no longer exists</source>
        <translation>Организация больше не существует</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>The organization you were using has been dissolved or you have been removed from it.</source>
        <translation>Организация, которой вы пользовались, расформирована, или вас из неё удалили.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>LinkOfflineDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Account offline</source>
        <translation>Учётная запись не в сети</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Your login has expired or your account has logged in on another device. Please log in again.</source>
        <translation>Срок действия входа истёк, или в вашу учётную запись вошли на другом устройстве. Войдите снова.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>AccountDeleteDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Account deleted</source>
        <translation>Учётная запись удалена</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>This account has been deleted and can no longer be used. Please log in with another account.</source>
        <translation>Эта учётная запись удалена и больше не может использоваться. Войдите с другой учётной записью.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>DialogManager</name>
    <message>
        <location filename="../../interrupt_dialog/dialog_manager/dialog_manager.cpp"/>
        <source>Refusing user experience plan will result in logging out</source>
        <translation>Отказ от программы улучшения качества приведёт к выходу из учётной записи</translation>
    </message>
</context>
<context>
    <name>ScanLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan to log in</source>
        <translation>Вход по QR-коду</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login QR code</source>
        <translation>QR-код для входа</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login status</source>
        <translation>Состояние входа по QR-коду</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login message</source>
        <translation>Сообщение входа по QR-коду</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh QR code</source>
        <translation>Обновить QR-код</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>Получение QR-кода...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code could not be shown</source>
        <translation>Не удалось показать QR-код</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an unusable QR code</source>
        <translation>Служба входа прислала непригодный QR-код</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan the QR code with the mobile app to log in</source>
        <translation>Отсканируйте QR-код мобильным приложением, чтобы войти</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scanned. Confirm the login on your phone.</source>
        <translation>Отсканировано. Подтвердите вход на телефоне</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>Срок действия QR-кода истёк. Обновите его, чтобы повторить попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was rejected on the phone</source>
        <translation>Вход отклонён на телефоне</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>Выполняется вход...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Не удалось войти, обновите QR-код, чтобы повторить попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Вход выполнен</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Network error, check your connection and try again</source>
        <translation>Ошибка сети, проверьте подключение и повторите попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an answer that cannot be read</source>
        <translation>Служба входа прислала нечитаемый ответ</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service refused the request</source>
        <translation>Служба входа отклонила запрос</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service is not available, try again later</source>
        <translation>Служба входа недоступна, повторите попытку позже</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was not authorised, try again</source>
        <translation>Вход не авторизован, повторите попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Слишком частые запросы, повторите попытку позже</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>No login session could be started, try again</source>
        <translation>Не удалось начать сеанс входа, повторите попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, try again</source>
        <translation>Не удалось войти, повторите попытку</translation>
    </message>
</context>
<context>
    <name>WechatLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Log in with WeChat</source>
        <translation>Войти через WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat QR code</source>
        <translation>QR-код WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login status</source>
        <translation>Состояние входа через WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login message</source>
        <translation>Сообщение входа через WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh WeChat QR code</source>
        <translation>Обновить QR-код WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>Получение QR-кода...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The WeChat QR code could not be shown</source>
        <translation>Не удалось показать QR-код WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat sent a QR code that is not a picture</source>
        <translation>WeChat прислал QR-код, который не является изображением</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scan the QR code with WeChat to log in</source>
        <translation>Отсканируйте QR-код в WeChat, чтобы войти</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scanned. Confirm the login in WeChat.</source>
        <translation>Отсканировано. Подтвердите вход в WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>Срок действия QR-кода истёк. Обновите его, чтобы повторить попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The login was cancelled in WeChat</source>
        <translation>Вход отменён в WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Не удалось войти, обновите QR-код, чтобы повторить попытку</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>Выполняется вход...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Bind your mobile number to finish the login</source>
        <translation>Привяжите номер мобильного телефона, чтобы завершить вход</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Вход выполнен</translation>
    </message>
</context>
<context>
    <name>SatisfactionSurveyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Help us improve the experience</source>
        <translation>Помогите нам стать лучше</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Would you like to recommend this product to others</source>
        <translation>Порекомендовали бы вы этот продукт другим?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very unwilling</source>
        <translation>Точно нет</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very willing to</source>
        <translation>Точно да</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Your subjective experience (option)</source>
        <translation>Ваше личное впечатление (необязательно)</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.cpp"/>
        <source>Commit</source>
        <translation>Отправить</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>User experience plan</source>
        <translation>Программа улучшения качества</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Open source license</source>
        <translation>Лицензии открытого ПО</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Receiver</source>
        <translation>Устройство</translation>
    </message>
</context>
<context>
    <name>ByodPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>BYOM High Quality Mixed Conference</source>
        <translation>BYOM: гибридные конференции высокого качества</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Personal computers running videoconferencing softwares to support the use of audio/video equipment from the public equipment in the conference room</source>
        <translation>Используйте аудио- и видеооборудование переговорной на своём компьютере с любой программой для видеоконференций</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>Enabling &quot;ZENTOR-X20&quot; audio/video devices</source>
        <translation>Включение аудио- и видеоустройств «ZENTOR-X20»</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Driver init error, please try again</source>
        <translation>Ошибка инициализации драйвера, повторите попытку</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Device removed</source>
        <translation>Устройство отключено</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Receiver function not opened</source>
        <translation>Функция не включена на устройстве</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Someone is using it, please try again later</source>
        <translation>Сейчас используется другим пользователем, повторите попытку позже</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Request denied</source>
        <translation>Запрос отклонён</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Unknow error code:</source>
        <translation>Неизвестный код ошибки: </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Open success</source>
        <translation>Успешно включено</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Waiting for peer consent</source>
        <translation>Ожидание согласия устройства</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>In a video conference, adjust the following settings:Microphone and speaker switch to ZENTOR-Audio,Camera switch to ZENTOR-Camera</source>
        <translation>В видеоконференции настройте: микрофон и динамик — ZENTOR-Audio, камера — ZENTOR-Camera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Enabling &quot;%1&quot; audio/video devices</source>
        <translation>Включение аудио- и видеоустройств «%1»</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>BYOM switch</source>
        <translation>Переключатель BYOM</translation>
    </message>
</context>
<context>
    <name>CameraControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Image Flip</source>
        <translation>Отразить изображение</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Camera switch</source>
        <translation>Переключатель камеры</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Image flip switch</source>
        <translation>Переключатель отражения изображения</translation>
    </message>
</context>
<context>
    <name>DragArea</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/drag_area/drag_area.ui"/>
        <source>Click or drag and drop the file here to send it to the receiver</source>
        <translation>Нажмите или перетащите файл сюда, чтобы отправить его на устройство</translation>
    </message>
</context>
<context>
    <name>FileSharePage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>files share fail</source>
        <translation>Ошибка передачи файлов</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Got it</source>
        <translation>Понятно</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party refuses to receive the file</source>
        <translation>Устройство отказалось принять файл</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Reject</source>
        <translation>Отклонить</translation>
    </message>
    <message numerus="yes">
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Send file to you</source>
        <translation>
            <numerusform>отправляет вам %n файл</numerusform>
            <numerusform>отправляет вам %n файла</numerusform>
            <numerusform>отправляет вам %n файлов</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Files: %1 (%2)</source>
        <translation>Файлы: %1 (%2)</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Local disk is full</source>
        <translation>Локальный диск заполнен</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The file does not exist or has been deleted</source>
        <translation>Файл не существует или был удалён</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>file verify failed</source>
        <translation>Ошибка проверки файла</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>network error</source>
        <translation>Ошибка сети</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party interrupts the transmission</source>
        <translation>Устройство прервало передачу</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>open file failed</source>
        <translation>Не удалось открыть файл</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Remote write file failed</source>
        <translation>Ошибка записи файла на устройстве</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>local write file failed</source>
        <translation>Ошибка записи файла на компьютере</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>not enough disk space</source>
        <translation>Недостаточно места на диске</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
</context>
<context>
    <name>FrameRateStatistics</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.ui"/>
        <source>Frame rate</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Fluent</source>
        <translation>Плавно</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Normal</source>
        <translation>Нормально</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Bad</source>
        <translation>Плохо</translation>
    </message>
</context>
<context>
    <name>HistoryItem</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_item.cpp"/>
        <source>View in local file</source>
        <translation>Показать в папке</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Recent</source>
        <translation>Недавние</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Images</source>
        <translation>Изображения</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Videos</source>
        <translation>Видео</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Audios</source>
        <translation>Аудио</translation>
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
        <translation>Сегодня</translation>
    </message>
</context>
<context>
    <name>LevelBar</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/level_bar.ui"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>MicrophoneControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Microphone</source>
        <translation>Микрофон</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Input Level</source>
        <translation>Уровень входа</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.cpp"/>
        <source>Microphone switch</source>
        <translation>Переключатель микрофона</translation>
    </message>
</context>
<context>
    <name>NetworkDelayStatistic</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Signal</source>
        <translation>Сигнал</translation>
    </message>
</context>
<context>
    <name>NotLoginWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.ui"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Login</source>
        <translation>Войти</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the file sharing service to ensure information security</source>
        <translation>Войдите, чтобы пользоваться обменом файлами и защитить свои данные</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the device control service to assist in meeting recording</source>
        <translation>Войдите, чтобы пользоваться управлением устройствами для записи совещаний</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the BYOM conference service and link the conference room equipment to hold a meeting</source>
        <translation>Войдите, чтобы пользоваться конференциями BYOM и подключить оборудование переговорной</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.ui"/>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Touch</source>
        <translation>Касание</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Exclusive mode</source>
        <translation>Монопольный режим</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Weak Net Mode</source>
        <translation>Слабая сеть</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Hardware Acceleration</source>
        <translation>Аппаратное ускорение</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Full screen stretch</source>
        <translation>Растянуть</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Enhanced quality</source>
        <translation>Улучшенное качество</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Transmit sound</source>
        <translation>Передавать звук</translation>
    </message>
</context>
<context>
    <name>SpeakerControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Speaker</source>
        <translation>Динамик</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Volume Detection</source>
        <translation>Проверка громкости</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Detection</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.cpp"/>
        <source>Speaker switch</source>
        <translation>Переключатель динамика</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Device info</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare Info</source>
        <translation>Демонстрация экрана</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare duration</source>
        <translation>Время демонстрации</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare score</source>
        <translation>Оценка демонстрации</translation>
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
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Click to share</source>
        <translation>Начать демонстрацию</translation>
    </message>
</context>
<context>
    <name>ConnectedPage</name>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Features</source>
        <translation>Функции</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Screen</source>
        <translation>Экран</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>BYOM</source>
        <translation>BYOM</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>File Share</source>
        <translation>Файлообмен</translation>
    </message>
</context>
<context>
    <name>MoreMenu</name>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Feedback</source>
        <translation>Обратная связь</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Export logs</source>
        <translation>Экспорт журналов</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Ultrasonic discovery</source>
        <translation>Ультразвуковое обнаружение</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>UserInfoPanel</name>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Account</source>
        <translation>Аккаунт</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Switch account</source>
        <translation>Сменить аккаунт</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Log out</source>
        <translation>Выйти из аккаунта</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Delete account</source>
        <translation>Удалить аккаунт</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Signed in</source>
        <translation>Вход выполнен</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Not signed in</source>
        <translation>Вход не выполнен</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetBorder</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_border.cpp"/>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Log in</source>
        <translation>Войти</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Mobile number</source>
        <translation>Номер мобильного телефона</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Scan code</source>
        <translation>Сканировать код</translation>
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
        <translation>Закрыть</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Network error. Check the connection and try again.</source>
        <translation>Ошибка сети. Проверьте подключение и повторите попытку.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server&apos;s answer could not be read. Try again later.</source>
        <translation>Не удалось прочитать ответ сервера. Повторите попытку позже.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The mobile number or the verification code is wrong or has expired</source>
        <translation>Неверный номер телефона или код из SMS, либо срок действия кода истёк</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server is busy. Try again later.</source>
        <translation>Сервер занят. Повторите попытку позже.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Your login has expired. Log in again.</source>
        <translation>Срок действия входа истёк. Войдите снова.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Слишком частые запросы, повторите попытку позже</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server moved. Try again later.</source>
        <translation>Сервер сменил адрес. Повторите попытку позже.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Привяжите номер мобильного телефона, чтобы завершить вход</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The binding could not be finished. Scan the WeChat code again.</source>
        <translation>Не удалось завершить привязку. Отсканируйте код WeChat ещё раз.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organization no longer exists</source>
        <translation>Организация больше не существует</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No login session could be started. Try again later.</source>
        <translation>Не удалось начать сеанс входа. Повторите попытку позже.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Login failed. Try again later.</source>
        <translation>Не удалось войти. Повторите попытку позже.</translation>
    </message>
</context>
<context>
    <name>MobileCodeFields</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Mobile number</source>
        <translation>Номер мобильного телефона</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Verification code</source>
        <translation>Код из SMS</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Get code</source>
        <translation>Получить код</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Resend in %1 s</source>
        <translation>Повтор через %1 с</translation>
    </message>
</context>
</TS>
