<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>繁體中文（台灣）</translation>
    </message>
</context>
<context>
    <name>MirrorListData</name>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Expansion screen</source>
        <translation>延伸螢幕</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetDialog</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_dialog.ui"/>
        <source>Don&apos;t prompt again</source>
        <translation>不再提示</translation>
    </message>
</context>
<context>
    <name>PincodeLineEdit</name>
    <message>
        <location filename="../../component/pincode_line_edit.cpp"/>
        <source>Please enter pincode</source>
        <translation>請輸入投影碼</translation>
    </message>
</context>
<context>
    <name>RestartDialog</name>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Resolution has changed</source>
        <translation>螢幕解析度已變更</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Please restart app to get better display</source>
        <translation>請重新啟動應用程式以獲得更好的介面顯示效果</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Restart app</source>
        <translation>重新啟動應用程式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CrashUploadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>ZentorWispClient has quit unexpectedly</source>
        <translation>投影應用程式意外結束</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Please upload a bug report to help us analyze the issue</source>
        <translation>請上傳錯誤報告，協助我們分析問題</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Upload</source>
        <translation>上傳</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Reject</source>
        <translation>拒絕</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan</source>
        <translation>使用者體驗計畫</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User protocol</source>
        <translation>使用者協議</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Privacy policy</source>
        <translation>隱私權政策</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan content ZENTOR</source>
        <translation>加入計畫，透過匿名使用資料協助我們改善 ZENTOR。</translation>
    </message>
</context>
<context>
    <name>DkvxsInstallToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Install</source>
        <translation>安裝</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Later</source>
        <translation>稍後</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>First use configuration</source>
        <translation>首次使用設定</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>We could start this app automatically when ZENTOR dongle inserted by install a service</source>
        <translation>安裝一項服務後，插入 ZENTOR 投影器時即可自動啟動本應用程式。</translation>
    </message>
</context>
<context>
    <name>BackGuideTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Please complete the previous step first</source>
        <translation>請先完成上一步</translation>
    </message>
</context>
<context>
    <name>PermissionDialogFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Security and privacy</source>
        <translation>安全性與隱私權</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Can&apos;t get screen shot,</source>
        <translation>無法取得螢幕截圖，</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Screen recording permission management</source>
        <translation>螢幕錄製權限管理</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to touch back,</source>
        <translation>無法反向觸控，</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Auxiliary function permission management</source>
        <translation>輔助使用權限管理</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to get nearby devices,</source>
        <translation>無法取得附近裝置，</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Positioning Permissions</source>
        <translation>定位權限</translation>
    </message>
</context>
<context>
    <name>PermissionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Go to open</source>
        <translation>前往開啟</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>開啟無效？</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list</source>
        <translation>請點選前往%1，在應用程式清單中找到並勾選本應用程式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list, no need to restart</source>
        <translation>請點選前往%1，在應用程式清單中找到並勾選本應用程式，無需重新啟動</translation>
    </message>
</context>
<context>
    <name>InvalidPermission</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please follow the steps below</source>
        <translation>請依照下列步驟操作</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter privacy management</source>
        <translation>點選此處進入隱私權管理</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Find and click on the &quot;Screen Recording&quot; permission (or other permissions)</source>
        <translation>找到並點選「螢幕錄製」權限（或其他權限）</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Select this application and click &quot;-&quot; at the bottom to delete permissions</source>
        <translation>選取本應用程式，點選底部的「-」刪除權限</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter the file location</source>
        <translation>點選此處進入檔案位置</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Drag this app from the Finder into the screen recording permission list (or other permission list)</source>
        <translation>將本應用程式從 Finder 拖入螢幕錄製權限清單（或其他權限清單）</translation>
    </message>
</context>
<context>
    <name>ChooseScreenTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.ui"/>
        <source>Switch screen</source>
        <translation>切換螢幕</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Disconnect</source>
        <translation>中斷連線</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
</context>
<context>
    <name>MirrorWidget</name>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.ui"/>
        <source>The network is unstable, it is recommended to switch to the large screen hotspot</source>
        <translation>網路不穩定，建議切換至裝置熱點</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Mirroring</source>
        <translation>投影中</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Wake up homepage</source>
        <translation>顯示主視窗</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Pause mirror</source>
        <translation>暫停投影</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Resume mirror</source>
        <translation>繼續投影</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>The current network is unstable</source>
        <translation>目前網路不穩定</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Screen share request rejected</source>
        <translation>投影要求遭拒</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen to the device, please inform the user to turn off the do not disturb mode</source>
        <translation>有人正在向此裝置投影並開啟了獨佔模式，如需投影，請讓其關閉獨佔模式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>SwitchDeviceDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Are you sure to disconnect?</source>
        <translation>確定要中斷連線嗎？</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>UpdateNewVersionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Find new version</source>
        <translation>發現新版本</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Reminder next time</source>
        <translation>下次提醒</translation>
    </message>
</context>
<context>
    <name>UpdateDownloadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Install package downloading</source>
        <translation>安裝套件下載中</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>UpdateSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Download success</source>
        <translation>下載成功</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Exit and install</source>
        <translation>結束並安裝</translation>
    </message>
</context>
<context>
    <name>UpdateFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Download fail</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>等待逾時</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Retry</source>
        <translation>重試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_widget.cpp"/>
        <source>Upgrade to experience more features</source>
        <translation>升級以體驗更多功能</translation>
    </message>
</context>
<context>
    <name>VirtualScreenErrorDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Expansion driver failed to open</source>
        <translation>延伸螢幕驅動程式開啟失敗</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>The current computer does not support the expansion screen driver function</source>
        <translation>目前電腦不支援延伸螢幕驅動程式功能</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>CodeVerifyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Please enter a four-bit verification code</source>
        <translation>請輸入四位數驗證碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Input error</source>
        <translation>輸入錯誤</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>等待逾時</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Connection has been reset, please retry</source>
        <translation>連線已重設，請重試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect</source>
        <translation>連線</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Start</source>
        <translation>開始投影</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Disconnect</source>
        <translation>中斷連線</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect code</source>
        <translation>投影碼</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Near devices</source>
        <translation>附近裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>LAN devices</source>
        <translation>區域網路裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Unknown device</source>
        <translation>未知裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices nearby</source>
        <translation>正在搜尋附近裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices on this network</source>
        <translation>正在搜尋此網路中的裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for screens and windows to share</source>
        <translation>正在搜尋可投影的螢幕和視窗</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Account</source>
        <translation>帳號</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>ConnectDialog</name>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The current computer and the IFPD device are not in the same network and cannot be connected.</source>
        <translation>目前電腦與裝置不在同一網路，無法連線。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting</source>
        <translation>正在連線</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Whether to connect to Wi-Fi:</source>
        <translation>是否連線至 Wi-Fi：</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting to Wi-Fi:</source>
        <translation>正在連線至 Wi-Fi：</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device</source>
        <translation>正在與裝置建立連線</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device %1</source>
        <translation>正在與裝置 %1 建立連線</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connect failed</source>
        <translation>連線失敗</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Unable to connect, please connect your current computer&apos;s WiFi to the hotspot of the IFPD device</source>
        <translation>無法連線，請將目前電腦的 Wi-Fi 連線至裝置的熱點</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Network switching  failed, please check the local and IFPD device network</source>
        <translation>網路切換失敗，請檢查本機與裝置的網路</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The pincode has been entered incorrectly, please check again</source>
        <translation>投影碼輸入錯誤，請重新檢查</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>There may be a problem with the current network, please recheck</source>
        <translation>目前網路可能有問題，請重新檢查</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Error code</source>
        <translation>錯誤碼</translation>
    </message>
</context>
<context>
    <name>CloseDialog</name>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Please confirm to exit the application</source>
        <translation>請確認是否結束應用程式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Exit the application</source>
        <translation>結束應用程式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
</context>
<context>
    <name>TouchBackFail</name>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Open fail</source>
        <translation>開啟失敗</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>UltrasonicFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Bluetooth not turned on</source>
        <translation>藍牙未開啟</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your system Bluetooth</source>
        <translation>請開啟系統藍牙</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>The microphone is not on</source>
        <translation>麥克風未開啟</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your computer microphone</source>
        <translation>請開啟電腦麥克風</translation>
    </message>
</context>
<context>
    <name>UpdateGpuDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Graphics driver version is too old</source>
        <translation>顯示卡驅動程式版本過舊</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>ExtendedFunctionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Extended functionality management</source>
        <translation>擴充功能管理</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Ability to turn on/off installed extensions</source>
        <translation>可開啟／關閉已安裝的擴充功能</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>PPT screen cast page flip annotation</source>
        <translation>PPT 投影翻頁註解</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Are you sure you want to disable</source>
        <translation>確定要關閉</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>screen capture request</source>
        <translation>截圖要求</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>The “Annotate” app on the receiving end requests a screenshot of each page of your current cast file, which can be used for annotation and editing on the receiving end.</source>
        <translation>裝置上的「註解」應用程式要求擷取您目前投影檔案的每一頁，用於在裝置上註解與編輯。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Note: The screenshots will be saved on the receiving end (which may be a public device) and there is a risk of information leakage. Please be careful to allow this operation on public devices.</source>
        <translation>注意：截圖將儲存在裝置上（可能是公用裝置），有資訊外洩的風險，請謹慎在公用裝置上允許此操作。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>FeatureGuide</name>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Original Zentor screen transfer assistant</source>
        <translation>原廠 Zentor 投影助理</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more meeting needs</source>
        <translation>滿足更多會議需求</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Mirror screen transmission, extended screen transmission</source>
        <translation>鏡像投影、延伸投影</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Receiving and transferring files*</source>
        <translation>接收與傳輸檔案*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Device cross-end control*</source>
        <translation>裝置跨端控制*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>*Some functions require support from the receiving end device</source>
        <translation>*部分功能需要裝置支援</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Try it now</source>
        <translation>立即體驗</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more</source>
        <translation>滿足更多</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>meeting</source>
        <translation>會議</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>needs</source>
        <translation>需求</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanDialog</name>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User Agreement and Privacy Policy</source>
        <translation>使用者協議與隱私權政策</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User experience plan content Zentor</source>
        <translation>感謝您使用投影應用程式。依據法律規定，我們更新了《使用者協議》與《隱私權政策》，特此通知。我們始終採取安全措施保護您的資訊。我們會依據您使用服務的具體功能收集使用資訊。我們不會向任何第三方提供您的使用資訊，並將依法盡最大努力保護您的隱私與個人資訊。您可以閱讀完整的《使用者協議》與《隱私權政策》了解我們的承諾。點選「同意」，即表示我們將在為您提供產品與服務的同時保護您的個人資訊。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Reject and exit</source>
        <translation>拒絕並結束</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User protocol</source>
        <translation>使用者協議</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Privacy Policy</source>
        <translation>隱私權政策</translation>
    </message>
</context>
<context>
    <name>DriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Driver install</source>
        <translation>驅動程式安裝</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Install audio and video drivers to experience complete audio and video sharing. After successful installation, please restart this app and the conference app</source>
        <translation>安裝影音驅動程式，體驗完整的影音分享。安裝成功後，請重新啟動本應用程式與會議應用程式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Restart app</source>
        <translation>重新啟動應用程式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Go to install</source>
        <translation>前往安裝</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>InstalledAndRebot</source>
        <translation>已安裝，重新啟動電腦後生效</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Installed</source>
        <translation>已安裝</translation>
    </message>
</context>
<context>
    <name>ByodDriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Driver install</source>
        <translation>驅動程式安裝</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install the audio and video driver to experience complete audio and video sharing</source>
        <translation>安裝影音驅動程式，體驗完整的影音分享</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install</source>
        <translation>安裝</translation>
    </message>
</context>
<context>
    <name>PermissionListDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Due to system privacy requirements, please enable the following permissions</source>
        <translation>依據系統隱私權要求，請開啟下列權限</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>開啟無效？</translation>
    </message>
</context>
<context>
    <name>PermissionListItem</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Installed</source>
        <translation>已安裝</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Opened</source>
        <translation>已開啟</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Install</source>
        <translation>安裝</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Go to open</source>
        <translation>前往開啟</translation>
    </message>
</context>
<context>
    <name>PermissionListItemFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Record screen</source>
        <translation>螢幕錄製</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Screen mirroring is available after turning it on</source>
        <translation>開啟後可投影</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Auxiliary control</source>
        <translation>輔助使用</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can touch the computer in the opposite direction on the large screen</source>
        <translation>開啟後可在裝置上反向觸控電腦</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Location</source>
        <translation>定位</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain Wi-Fi information and discover nearby devices</source>
        <translation>開啟後可取得 Wi-Fi 資訊並探索附近裝置</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Bluetooth</source>
        <translation>藍牙</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Turn it on to discover nearby devices faster</source>
        <translation>開啟後可更快探索附近裝置</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Microphone</source>
        <translation>麥克風</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain ultrasonic information and discover nearby devices</source>
        <translation>開啟後可取得超音波資訊並探索附近裝置</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Audio driver</source>
        <translation>音訊驅動程式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After installation, you can experience audio sharing</source>
        <translation>安裝後可體驗音訊分享</translation>
    </message>
</context>
<context>
    <name>SavelogLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Saving logs to local</source>
        <translation>正在儲存日誌到本機</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Logs are saved</source>
        <translation>日誌已儲存</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Log save path</source>
        <translation>日誌儲存路徑</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>%1：%2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Save failed, please try again</source>
        <translation>儲存失敗，請重試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Local log is empty</source>
        <translation>本機日誌為空</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Insufficient system storage space</source>
        <translation>系統儲存空間不足</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Retry</source>
        <translation>重試</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Feedback</source>
        <translation>問題回饋</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Type</source>
        <translation>問題類型</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Description</source>
        <translation>問題描述</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Upload Log</source>
        <translation>上傳日誌</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Communication</source>
        <translation>聯絡方式</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Problem phenomenon</source>
        <translation>問題現象</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share dropped</source>
        <translation>投影中斷</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share caton</source>
        <translation>投影卡頓</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Pair failed</source>
        <translation>配對失敗</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Other problems</source>
        <translation>其他問題</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Phone number</source>
        <translation>手機號碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Commit</source>
        <translation>提交</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Failed to compress file, please try again</source>
        <translation>檔案壓縮失敗，請重試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Server exception, please try again later</source>
        <translation>伺服器異常，請稍後重試</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Uploading</source>
        <translation>正在上傳</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Feedback received, thanks for support</source>
        <translation>回饋已收到，感謝支持</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Please feedback after networking</source>
        <translation>請連網後回饋</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in with mobile number</source>
        <translation>手機號碼登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>I have read and agree to the %1 and the %2</source>
        <translation>我已閱讀並同意%1和%2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>User agreement</source>
        <translation>《使用者協議》</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Privacy policy</source>
        <translation>《隱私權政策》</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Agree to the user agreement and the privacy policy</source>
        <translation>同意使用者協議和隱私權政策</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in</source>
        <translation>登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>請輸入有效的手機號碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>請輸入收到的驗證碼</translation>
    </message>
</context>
<context>
    <name>TeamPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Choose your organization</source>
        <translation>選擇您的組織</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organizations</source>
        <translation>組織</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No organization</source>
        <translation>尚無組織</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Unnamed organization</source>
        <translation>未命名組織</translation>
    </message>
</context>
<context>
    <name>WechatBindPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind your mobile number</source>
        <translation>綁定手機號碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>請綁定手機號碼以完成登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind and log in</source>
        <translation>綁定並登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>請輸入有效的手機號碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>請輸入收到的驗證碼</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm logout?</source>
        <translation>確定要登出嗎？</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TeamNotExist</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Organization no longer exists</source>
        <translation>組織已不存在</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>The organization you were using has been dissolved or you have been removed from it.</source>
        <translation>您所在的組織已解散，或您已被移出該組織。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>LinkOfflineDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Account offline</source>
        <translation>帳號已離線</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Your login has expired or your account has logged in on another device. Please log in again.</source>
        <translation>您的登入已過期，或您的帳號已在其他裝置登入，請重新登入。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>AccountDeleteDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Account deleted</source>
        <translation>帳號已刪除</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>This account has been deleted and can no longer be used. Please log in with another account.</source>
        <translation>此帳號已刪除，無法繼續使用，請使用其他帳號登入。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>DialogManager</name>
    <message>
        <location filename="../../interrupt_dialog/dialog_manager/dialog_manager.cpp"/>
        <source>Refusing user experience plan will result in logging out</source>
        <translation>拒絕使用者體驗計畫將會登出</translation>
    </message>
</context>
<context>
    <name>ScanLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan to log in</source>
        <translation>掃碼登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login QR code</source>
        <translation>登入 QR 碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login status</source>
        <translation>掃碼登入狀態</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login message</source>
        <translation>掃碼登入提示</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh QR code</source>
        <translation>重新整理 QR 碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>正在取得 QR 碼...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code could not be shown</source>
        <translation>無法顯示 QR 碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an unusable QR code</source>
        <translation>登入服務傳回的 QR 碼無法使用</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan the QR code with the mobile app to log in</source>
        <translation>請使用手機應用程式掃描 QR 碼登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scanned. Confirm the login on your phone.</source>
        <translation>已掃描，請在手機上確認登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>QR 碼已過期，請重新整理後再試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was rejected on the phone</source>
        <translation>已在手機上拒絕登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>正在登入...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>登入失敗，請重新整理 QR 碼後再試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logged in</source>
        <translation>已登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Network error, check your connection and try again</source>
        <translation>網路錯誤，請檢查網路連線後再試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an answer that cannot be read</source>
        <translation>登入服務傳回的內容無法讀取</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service refused the request</source>
        <translation>登入服務拒絕了要求</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service is not available, try again later</source>
        <translation>登入服務暫時無法使用，請稍後再試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was not authorised, try again</source>
        <translation>登入未獲授權，請再試一次</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>要求過於頻繁，請稍後再試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>No login session could be started, try again</source>
        <translation>無法建立登入工作階段，請再試一次</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, try again</source>
        <translation>登入失敗，請再試一次</translation>
    </message>
</context>
<context>
    <name>WechatLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Log in with WeChat</source>
        <translation>微信登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat QR code</source>
        <translation>微信 QR 碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login status</source>
        <translation>微信登入狀態</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login message</source>
        <translation>微信登入提示</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh WeChat QR code</source>
        <translation>重新整理微信 QR 碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>正在取得 QR 碼...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The WeChat QR code could not be shown</source>
        <translation>無法顯示微信 QR 碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat sent a QR code that is not a picture</source>
        <translation>微信傳回的 QR 碼不是圖片</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scan the QR code with WeChat to log in</source>
        <translation>請使用微信掃描 QR 碼登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scanned. Confirm the login in WeChat.</source>
        <translation>已掃描，請在微信中確認登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>QR 碼已過期，請重新整理後再試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The login was cancelled in WeChat</source>
        <translation>已在微信中取消登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>登入失敗，請重新整理 QR 碼後再試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>正在登入...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Bind your mobile number to finish the login</source>
        <translation>請綁定手機號碼以完成登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logged in</source>
        <translation>已登入</translation>
    </message>
</context>
<context>
    <name>SatisfactionSurveyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Help us improve the experience</source>
        <translation>協助我們改善體驗</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Would you like to recommend this product to others</source>
        <translation>您是否願意向他人推薦本產品</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very unwilling</source>
        <translation>非常不願意</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very willing to</source>
        <translation>非常願意</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Your subjective experience (option)</source>
        <translation>您的主觀感受（選填）</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.cpp"/>
        <source>Commit</source>
        <translation>提交</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>User experience plan</source>
        <translation>使用者體驗計畫</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Open source license</source>
        <translation>開放原始碼授權</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Receiver</source>
        <translation>裝置</translation>
    </message>
</context>
<context>
    <name>ByodPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>BYOM High Quality Mixed Conference</source>
        <translation>BYOM 高品質混合會議</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Personal computers running videoconferencing softwares to support the use of audio/video equipment from the public equipment in the conference room</source>
        <translation>個人電腦執行視訊會議軟體，即可使用會議室公用設備的影音裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>Enabling &quot;ZENTOR-X20&quot; audio/video devices</source>
        <translation>正在啟用「ZENTOR-X20」影音裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Driver init error, please try again</source>
        <translation>驅動程式初始化錯誤，請重試</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Device removed</source>
        <translation>裝置已移除</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Receiver function not opened</source>
        <translation>裝置功能未開啟</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Someone is using it, please try again later</source>
        <translation>有人正在使用，請稍後重試</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Request denied</source>
        <translation>要求遭拒</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Unknow error code:</source>
        <translation>未知錯誤碼：</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Open success</source>
        <translation>開啟成功</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Waiting for peer consent</source>
        <translation>等待裝置同意</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>In a video conference, adjust the following settings:Microphone and speaker switch to ZENTOR-Audio,Camera switch to ZENTOR-Camera</source>
        <translation>在視訊會議中調整下列設定：麥克風與喇叭切換為 ZENTOR-Audio，攝影機切換為 ZENTOR-Camera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Enabling &quot;%1&quot; audio/video devices</source>
        <translation>正在啟用「%1」影音裝置</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>BYOM switch</source>
        <translation>BYOM 開關</translation>
    </message>
</context>
<context>
    <name>CameraControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Image Flip</source>
        <translation>畫面翻轉</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Camera switch</source>
        <translation>攝影機開關</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Image flip switch</source>
        <translation>畫面翻轉開關</translation>
    </message>
</context>
<context>
    <name>DragArea</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/drag_area/drag_area.ui"/>
        <source>Click or drag and drop the file here to send it to the receiver</source>
        <translation>點選或拖放檔案至此處，傳送給裝置</translation>
    </message>
</context>
<context>
    <name>FileSharePage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>files share fail</source>
        <translation>檔案分享失敗</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party refuses to receive the file</source>
        <translation>裝置拒絕接收檔案</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Reject</source>
        <translation>拒絕</translation>
    </message>
    <message numerus="yes">
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Send file to you</source>
        <translation>
            <numerusform>向您傳送 %n 個檔案</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Files: %1 (%2)</source>
        <translation>檔案：%1 個（%2）</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Accept</source>
        <translation>接收</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Local disk is full</source>
        <translation>本機磁碟已滿</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The file does not exist or has been deleted</source>
        <translation>檔案不存在或已被刪除</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>file verify failed</source>
        <translation>檔案驗證失敗</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>network error</source>
        <translation>網路錯誤</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party interrupts the transmission</source>
        <translation>裝置中斷了傳輸</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>open file failed</source>
        <translation>開啟檔案失敗</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Remote write file failed</source>
        <translation>裝置寫入檔案失敗</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>local write file failed</source>
        <translation>本機寫入檔案失敗</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>not enough disk space</source>
        <translation>磁碟空間不足</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>unknown error</source>
        <translation>未知錯誤</translation>
    </message>
</context>
<context>
    <name>FrameRateStatistics</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.ui"/>
        <source>Frame rate</source>
        <translation>影格率</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Fluent</source>
        <translation>流暢</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Normal</source>
        <translation>一般</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Bad</source>
        <translation>較差</translation>
    </message>
</context>
<context>
    <name>HistoryItem</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_item.cpp"/>
        <source>View in local file</source>
        <translation>在本機檔案中檢視</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Images</source>
        <translation>圖片</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Videos</source>
        <translation>影片</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Audios</source>
        <translation>音訊</translation>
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
        <translation>今天</translation>
    </message>
</context>
<context>
    <name>LevelBar</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/level_bar.ui"/>
        <source>Form</source>
        <translation>表單</translation>
    </message>
</context>
<context>
    <name>MicrophoneControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Microphone</source>
        <translation>麥克風</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Input Level</source>
        <translation>輸入音量</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.cpp"/>
        <source>Microphone switch</source>
        <translation>麥克風開關</translation>
    </message>
</context>
<context>
    <name>NetworkDelayStatistic</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <source>Network</source>
        <translation>網路</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Delay</source>
        <translation>延遲</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Signal</source>
        <translation>訊號</translation>
    </message>
</context>
<context>
    <name>NotLoginWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.ui"/>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the file sharing service to ensure information security</source>
        <translation>請登入後使用檔案分享服務，以確保資訊安全</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the device control service to assist in meeting recording</source>
        <translation>請登入後使用裝置控制服務，輔助會議記錄</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the BYOM conference service and link the conference room equipment to hold a meeting</source>
        <translation>請登入後使用 BYOM 會議服務，連結會議室設備召開會議</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.ui"/>
        <source>Options</source>
        <translation>選項</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Touch</source>
        <translation>觸控</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Exclusive mode</source>
        <translation>獨佔模式</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Weak Net Mode</source>
        <translation>弱網模式</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Hardware Acceleration</source>
        <translation>硬體加速</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Full screen stretch</source>
        <translation>全螢幕延展</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Enhanced quality</source>
        <translation>畫質增強</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Transmit sound</source>
        <translation>分享音訊</translation>
    </message>
</context>
<context>
    <name>SpeakerControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Speaker</source>
        <translation>喇叭</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Volume Detection</source>
        <translation>音量測試</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Detection</source>
        <translation>測試</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.cpp"/>
        <source>Speaker switch</source>
        <translation>喇叭開關</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Device info</source>
        <translation>裝置資訊</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Resolution</source>
        <translation>解析度</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare Info</source>
        <translation>投影資訊</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare duration</source>
        <translation>投影時長</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare score</source>
        <translation>投影評分</translation>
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
        <translation>桌面</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Click to share</source>
        <translation>點選投影</translation>
    </message>
</context>
<context>
    <name>ConnectedPage</name>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Features</source>
        <translation>功能</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Screen</source>
        <translation>螢幕</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Statistics</source>
        <translation>統計</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>BYOM</source>
        <translation>BYOM</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>File Share</source>
        <translation>檔案分享</translation>
    </message>
</context>
<context>
    <name>MoreMenu</name>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Feedback</source>
        <translation>問題回饋</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Export logs</source>
        <translation>匯出日誌</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Ultrasonic discovery</source>
        <translation>超音波探索</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
</context>
<context>
    <name>UserInfoPanel</name>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Account</source>
        <translation>帳號</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Switch account</source>
        <translation>切換帳號</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Log out</source>
        <translation>登出</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Delete account</source>
        <translation>刪除帳號</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Signed in</source>
        <translation>已登入</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Not signed in</source>
        <translation>未登入</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetBorder</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_border.cpp"/>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Log in</source>
        <translation>登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Mobile number</source>
        <translation>手機號碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Scan code</source>
        <translation>掃碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>WeChat</source>
        <translation>微信</translation>
    </message>
</context>
<context>
    <name>LoginPageBase</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Network error. Check the connection and try again.</source>
        <translation>網路錯誤，請檢查網路連線後重試。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server&apos;s answer could not be read. Try again later.</source>
        <translation>無法讀取伺服器的回應，請稍後重試。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The mobile number or the verification code is wrong or has expired</source>
        <translation>手機號碼或驗證碼錯誤或已過期</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server is busy. Try again later.</source>
        <translation>伺服器忙碌中，請稍後重試。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Your login has expired. Log in again.</source>
        <translation>登入已過期，請重新登入。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>請求過於頻繁，請稍後重試</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server moved. Try again later.</source>
        <translation>伺服器位址已變更，請稍後重試。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>請綁定手機號碼以完成登入</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The binding could not be finished. Scan the WeChat code again.</source>
        <translation>綁定未能完成，請重新掃描微信 QR 碼。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organization no longer exists</source>
        <translation>組織已不存在</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No login session could be started. Try again later.</source>
        <translation>無法建立登入工作階段，請稍後重試。</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Login failed. Try again later.</source>
        <translation>登入失敗，請稍後重試。</translation>
    </message>
</context>
<context>
    <name>MobileCodeFields</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Mobile number</source>
        <translation>手機號碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Verification code</source>
        <translation>驗證碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Get code</source>
        <translation>取得驗證碼</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Resend in %1 s</source>
        <translation>%1 秒後重新取得</translation>
    </message>
</context>
</TS>
